#pragma once

#include <string>

#include "app/ITablePlot.h"
#include "comp/TablePreview.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"
#include "seams/IControls.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// The table preview window, modeless beside the main window: the working table's correction as
// the unit applies it, in counts and micrometres over the table positions of both sides, the
// point list beside it and the entries where the build left -128..127. While it is shown it
// follows the working table and the model's resolution and distance: its own timer compares them
// with what it drew last and draws again when they differ.
class TablePreviewWindow : public IWindowLogic {
  public:
    static constexpr int FollowTimer = 0;
    static constexpr int FollowPeriodMs = 200;

    TablePreviewWindow(const WorkingTable& table, const ChannelModel& model);

    // The chart the skin built for the window; nullptr draws nowhere.
    void SetPlot(ITablePlot* plot) { m_plot = plot; }

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // The preview button: placed by the main window's screen rectangle, drawn and shown.
    void ShowBeside(Rect mainWindow);
    const TablePreview& Preview() const { return m_preview; }

  private:
    void Follow();
    void Draw();

    const WorkingTable& m_table;
    const ChannelModel& m_model;
    ITablePlot* m_plot = nullptr;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;

    // What the preview was last drawn from.
    WorkingTable m_drawnTable;
    PreviewScale m_drawnScale;
    TablePreview m_preview;
};

}  // namespace vorn
