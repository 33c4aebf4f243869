#pragma once

#include <string>

#include "seams/IControls.h"

namespace vorn {

// The main window's look: the two picture sets (0 scale pitch, 1 resolution presentation), the
// placement of the left column, the tooltips and hand cursor of the picture buttons, and the
// window widths of the screen modes. The set changes only when the unit identity is decoded.
class Appearance {
  public:
    static constexpr int Height = 565;
    static constexpr int CompactWidth = 222;
    static constexpr int ComWidth = 310;
    static constexpr int ConnectorWidth = 440;
    static constexpr int FullWidth = 580;
    // The skin limits every tooltip to this width.
    static constexpr int TooltipWidth = 300;

    Appearance() = default;

    void Attach(IControls& controls) { m_controls = &controls; }

    // State pictures (all off), the link indicator (second connected picture), their places.
    void LoadPictureSet(int set);
    // Normal and pressed pictures of the ten picture buttons, and the left column's places.
    void LoadButtonPictures(int set);
    void InstallTooltips();

    int Set() const { return m_set; }
    // A picture of the current set, e.g. Picture("cn1_on").
    std::string Picture(const std::string& name) const;
    // The link indicator's picture of the current set: connected or not, in the blink phase.
    std::string LinkPicture(bool connected, bool phase) const;

    // Every mode change keeps the window's top-left corner and its height.
    void Resize(int width);

  private:
    IControls* m_controls = nullptr;
    int m_set = 0;
};

}  // namespace vorn
