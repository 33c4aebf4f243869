#pragma once

#include "config/ChannelModel.h"
#include "seams/IControls.h"

namespace vorn {

class Appearance;

// Which controls each panel of the main window shows. Hide all panels clears the right-hand
// side; Show panel then reveals one panel: 1..4 a connector, 7 the full panel, 0 the COM panel.
class PanelLayout {
  public:
    static constexpr int ComPanel = 0;
    static constexpr int FullPanel = 7;

    explicit PanelLayout(const Appearance& appearance) : m_appearance(appearance) {}

    void Attach(IControls& controls) { m_controls = &controls; }

    void HideAllPanels();
    // Controls that depend on the presentation follow the model's unit type; afterwards the
    // compensation table buttons are enabled only on units that have the table functions.
    void ShowPanel(int panel, const ChannelModel& model);

  private:
    IControls* m_controls = nullptr;
    const Appearance& m_appearance;
};

}  // namespace vorn
