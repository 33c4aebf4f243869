#pragma once

#include <functional>
#include <utility>

#include "app/IPositionPlot.h"
#include "app/PositionPlot.h"
#include "config/ChannelModel.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// The monitor window (template 169, "Monitor dialog"): the four live position counts beside the
// main window and a way to clear them. It only formats what the position reports left in the
// model; the clear itself is the main window's count clear request, called directly. Beside the
// counts, the position plot: every position report is recorded, whether the window is shown or
// not, and while it is shown and not paused the plot is drawn again on its own timer, five times
// a second at most and only when a report came since the last draw; a check box per connector
// shows or hides its lane, and draws at once.
class CMtrDlg : public IWindowLogic {
  public:
    static constexpr int KeepAliveTimer = 0;
    static constexpr int KeepAlivePeriodMs = 500;
    static constexpr int KeepAliveOnShow = 10;
    static constexpr int PlotTimer = 1;
    static constexpr int PlotPeriodMs = 200;
    using Now = std::function<PositionPlot::Clock::time_point()>;

    CMtrDlg(IDialogs& dialogs, IFiles& files, std::function<void()> clearRequest);

    // The chart the skin built for the window; nullptr draws nowhere.
    void SetPlot(IPositionPlot* plot) { m_chart = plot; }
    // The clock the reports are stamped with; the steady clock unless a test gives its own.
    void SetClock(Now now) { m_now = std::move(now); }

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // The MTR button: beside the main window (its right edge - 20, its top), counts of model.
    void ShowBeside(Rect mainWindow, const ChannelModel& model);
    // One refresh on a tick of the main window's monitor timer.
    void Refresh();
    int KeepAlive() const { return m_keepAlive; }
    // A position report has left its counts in the model.
    void Record(const ChannelModel& model);
    const PositionPlot& Plot() const { return m_plot; }

  private:
    void OnOwnTimer();
    void OnPlotTimer();
    void DrawPlot();
    void OnPause();
    void OnExportCsv();

    IDialogs& m_dialogs;
    IFiles& m_files;
    std::function<void()> m_clearRequest;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
    Rect m_placement;
    const ChannelModel* m_model = nullptr;  // counts and unit type, once MTR has been pressed
    int m_keepAlive = 0;
    bool m_clearArmed = false;
    PositionPlot m_plot;
    IPositionPlot* m_chart = nullptr;
    Now m_now = [] { return PositionPlot::Clock::now(); };
};

}  // namespace vorn
