#include <chrono>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "app/CMtrDlg.h"
#include "app/IPositionPlot.h"
#include "app/MainWindowIds.h"
#include "app/MonitorIds.h"
#include "fakes/FakeClock.h"

// The monitor's position plot at window level: the position reports the main window cuts become
// samples stamped by the clock, the plot is drawn on the monitor's own timer only while the
// monitor is shown, not paused and something new came, and the export goes through the save
// dialog and the files, telling a failed write.
namespace vorn::test {
namespace {

using namespace monitor_ids;
using std::chrono::milliseconds;

class RecordingPlot : public IPositionPlot {
  public:
    int PointsAcross() const override { return 400; }
    int PointsHigh() const override { return 240; }
    void Plot(const PositionSeries& series) override {
        ++plots;
        last = series;
    }
    int plots = 0;
    PositionSeries last;
};

class MonitorPlot : public MainWindowHarness {
  protected:
    // The loaded window must exist before the clock and plot can be set on its monitor. It is
    // given the address of plot, a member of this class; TearDown resets the window before the
    // members are destroyed, so that address stays good for as long as the window lives.
    void StartWithPlot(int unitType = 1) {
        StartLoaded(unitType);
        window->Monitor().SetClock(clock.source());
        window->Monitor().SetPlot(&plot);
    }
    // A report cut on the next poll tick, 50 ms after the one before.
    void report(std::array<std::int32_t, 4> counts) {
        // The order matters: the report is fed, timer 0 has it cut and stamped, and only then does
        // the clock move. The first sample is thus stamped before any advance, at 0 ms, and the
        // next at 50 ms.
        feedPositionReport(counts);
        tick(0);
        clock.advance(milliseconds(50));
    }
    IWindowLogic& logic() { return *windows.modeless(WindowTemplate::Monitor)->logic; }
    // Returns whether the timer ran and reports no failure, unlike monitorTick, so a test can also
    // expect it stopped. True does not mean that anything was drawn.
    bool plotTick() { return monitorTimers().tick(CMtrDlg::PlotTimer); }
    const PositionHistory& history() { return window->Monitor().Plot().History(); }
    std::vector<double> drawnCn1() const {
        std::vector<double> counts;
        for (const PlotPoint& p : plot.last.lines[0]) counts.push_back(p.count);
        return counts;
    }

    FakeClock clock;
    RecordingPlot plot;
};

TEST_F(MonitorPlot, ReportsBecomeSamplesStampedByTheClockAlsoWhileHidden) {
    StartWithPlot();
    report({1, 2, 3, 4});
    // Added to the 50 ms that report advances, this puts the second sample at 75 ms and shows that
    // the stamp comes from the clock, not from a count of reports.
    clock.advance(milliseconds(25));
    report({-5, 6, -7, 8});
    ASSERT_EQ(history().Size(), 2u);
    EXPECT_EQ(history().At(0).at, milliseconds(0));
    EXPECT_EQ(history().At(1).at, milliseconds(75));
    EXPECT_EQ(history().At(1).counts, (std::array<std::int32_t, 4>{-5, 6, -7, 8}));
    // Never shown: nothing is drawn, and no timer of the plot runs.
    EXPECT_EQ(plot.plots, 0);
    EXPECT_FALSE(plotTick());
}

TEST_F(MonitorPlot, DrawsOnItsTimerOnlyWhenSomethingCame) {
    StartWithPlot();
    report({10, 0, 0, 0});
    press(main_ids::BtnMonitor);
    EXPECT_EQ(monitorTimers().period(CMtrDlg::PlotTimer), CMtrDlg::PlotPeriodMs);
    // Shown with what came before.
    EXPECT_EQ(plot.plots, 1);
    EXPECT_EQ(drawnCn1(), (std::vector<double>{10}));

    // The timer runs, but the draw on opening already showed the one sample, so the tick adds no
    // draw.
    ASSERT_TRUE(plotTick());
    EXPECT_EQ(plot.plots, 1);
    // Three reports between two ticks cost one draw, which takes the count from 1 to 2 and holds
    // all four samples.
    for (int k = 1; k <= 3; ++k) report({10 + k, 0, 0, 0});
    EXPECT_EQ(plot.plots, 1);  // never per report
    ASSERT_TRUE(plotTick());
    EXPECT_EQ(plot.plots, 2);
    EXPECT_EQ(drawnCn1(), (std::vector<double>{10, 11, 12, 13}));
    ASSERT_TRUE(plotTick());
    EXPECT_EQ(plot.plots, 2);
    // The counts' texts are the monitor's as before.
    tick(50);
    EXPECT_EQ(monitor().text(TextCn1), "13");
}

TEST_F(MonitorPlot, AHiddenMonitorDrawsNothingAndCatchesUpWhenShownAgain) {
    StartWithPlot();
    press(main_ids::BtnMonitor);
    report({1, 0, 0, 0});
    // The monitor's own button stops the timer at once, so the plotTick below delivers nothing.
    logic().OnCommand(BtnClose);
    EXPECT_FALSE(monitorTimers().isRunning(CMtrDlg::PlotTimer));
    const int before = plot.plots;
    report({2, 0, 0, 0});
    EXPECT_FALSE(plotTick());
    EXPECT_EQ(plot.plots, before);

    // Showing the monitor draws without waiting for a tick, and the sample recorded while it was
    // hidden is in the view.
    press(main_ids::BtnMonitor);
    EXPECT_EQ(drawnCn1(), (std::vector<double>{1, 2}));
}

// Hidden other than by its own button (the window's own close), the timer finds it hidden and
// stops.
TEST_F(MonitorPlot, TheTimerStopsWhenItFindsTheWindowHidden) {
    StartWithPlot();
    press(main_ids::BtnMonitor);
    // Hides the window through its controls, past the monitor's own button, so the timer is still
    // running when the next tick comes.
    monitor().showWindow(false);
    report({1, 0, 0, 0});
    const int before = plot.plots;
    ASSERT_TRUE(plotTick());
    EXPECT_EQ(plot.plots, before);
    EXPECT_FALSE(monitorTimers().isRunning(CMtrDlg::PlotTimer));
}

TEST_F(MonitorPlot, PauseFreezesTheViewAndResumeShowsWhatCameMeanwhile) {
    StartWithPlot();
    press(main_ids::BtnMonitor);
    report({1, 0, 0, 0});
    ASSERT_TRUE(plotTick());

    // The button toggles, and its text names what the next press will do.
    logic().OnCommand(BtnPlotPause);
    EXPECT_EQ(monitor().text(BtnPlotPause), "Resume");
    const int paused = plot.plots;
    report({2, 0, 0, 0});
    report({3, 0, 0, 0});
    // The timer goes on while paused; only the draw is held back.
    ASSERT_TRUE(plotTick());
    EXPECT_EQ(plot.plots, paused);
    EXPECT_EQ(history().Size(), 3u);  // recording goes on

    // Another window while paused is drawn up to where the view froze.
    monitor().setSelected(ComboPlotWindow, 0);
    logic().OnCommand(ComboPlotWindow);
    EXPECT_EQ(plot.plots, paused + 1);
    EXPECT_EQ(drawnCn1(), (std::vector<double>{1}));
    EXPECT_DOUBLE_EQ(plot.last.right - plot.last.left, 10.0);

    // Resuming draws at once too, with no tick needed to bring in the samples held back.
    logic().OnCommand(BtnPlotPause);
    EXPECT_EQ(monitor().text(BtnPlotPause), "Pause");
    EXPECT_EQ(drawnCn1(), (std::vector<double>{1, 2, 3}));
}

// The lanes' boxes start checked; a box unchecked hides its lane at once, also while paused.
TEST_F(MonitorPlot, TheLanesBoxesShowAndHideTheirLanesAtOnce) {
    StartWithPlot();
    for (const int id : {CheckLaneCn1, CheckLaneCn2, CheckLaneCn3, CheckLaneCn4}) {
        EXPECT_TRUE(monitor().checked(id)) << id;
    }
    press(main_ids::BtnMonitor);
    report({1, 2, 3, 4});
    ASSERT_TRUE(plotTick());
    for (const PlotLane& lane : plot.last.lanes) EXPECT_TRUE(lane.shown);

    logic().OnCommand(BtnPlotPause);
    const int before = plot.plots;
    monitor().setChecked(CheckLaneCn2, false);
    logic().OnCommand(CheckLaneCn2);
    EXPECT_EQ(plot.plots, before + 1);
    EXPECT_FALSE(plot.last.lanes[1].shown);
    EXPECT_TRUE(plot.last.lanes[0].shown);
    monitor().setChecked(CheckLaneCn4, false);
    logic().OnCommand(CheckLaneCn4);
    EXPECT_FALSE(plot.last.lanes[3].shown);
    monitor().setChecked(CheckLaneCn2, true);
    logic().OnCommand(CheckLaneCn2);
    EXPECT_TRUE(plot.last.lanes[1].shown);
    EXPECT_FALSE(plot.last.lanes[3].shown);
    EXPECT_EQ(plot.plots, before + 3);
}

TEST_F(MonitorPlot, TheComboOpensOnOneMinuteAndSetsTheSpan) {
    StartWithPlot();
    // The choice is already set before the monitor is first shown. Index 2 spans 60 seconds and
    // index 5 spans 600.
    EXPECT_EQ(monitor().selected(ComboPlotWindow), 2);
    press(main_ids::BtnMonitor);
    report({1, 0, 0, 0});
    ASSERT_TRUE(plotTick());
    EXPECT_DOUBLE_EQ(plot.last.right - plot.last.left, 60.0);
    monitor().setSelected(ComboPlotWindow, 5);
    logic().OnCommand(ComboPlotWindow);
    EXPECT_DOUBLE_EQ(plot.last.right - plot.last.left, 600.0);
}

// One export: chosen is the path the save dialog returns, written the path the file must end up
// under, and cn2 the text expected in the CN2 column of both rows.
struct ExportRow {
    const char* name;
    int unitType;
    const char* chosen;
    const char* written;
    const char* cn2;
};

class MonitorExport : public MonitorPlot, public testing::WithParamInterface<ExportRow> {};

TEST_P(MonitorExport, WritesTheViewThroughTheFiles) {
    const ExportRow& row = GetParam();
    StartWithPlot(row.unitType);
    report({10, 20, 30, -40});
    report({11, 20, 31, -41});
    dialogs.chooseFile(row.chosen);
    logic().OnCommand(BtnExportCsv);
    ASSERT_TRUE(files.has(row.written));
    EXPECT_EQ(files.text(row.written), std::string("time (s),CN1,CN2,CN3,CN4\n0.000,10,") +
                                           row.cn2 + ",30,-40\n0.050,11," + row.cn2 + ",31,-41\n");
    EXPECT_EQ(dialogs.fileFilters().back(), "Position counts (*.csv) | *.csv|");
    // The file the dialog asked about replacing is the one written.
    EXPECT_EQ(dialogs.saveTargets(), std::vector<std::string>{row.written});
}

INSTANTIATE_TEST_SUITE_P(
    Names, MonitorExport,
    testing::Values(ExportRow{"Appended", 1, "/out/counts", "/out/counts.csv", "20"},
                    ExportRow{"Kept", 1, "/out/a.csv", "/out/a.csv", "20"},
                    ExportRow{"OtherCaseAppended", 1, "/out/a.CSV", "/out/a.CSV.csv", "20"},
                    ExportRow{"BareExtensionAppended", 1, "/out/.csv", "/out/.csv.csv", "20"},
                    ExportRow{"ResolutionUnitWithoutCn2", 4, "/out/r", "/out/r.csv", ""}),
    [](const testing::TestParamInfo<ExportRow>& r) { return std::string(r.param.name); });

// The export's times count from its own first report, not from the session's first: the header
// stays as it is.
TEST_F(MonitorPlot, TheExportsTimesStartAtItsFirstReport) {
    StartWithPlot();
    report({1, 0, 0, 0});
    clock.advance(std::chrono::seconds(20));
    report({2, 0, 0, 0});
    report({3, 0, 0, 0});
    monitor().setSelected(ComboPlotWindow, 0);  // ten seconds: the first report is out of view
    logic().OnCommand(ComboPlotWindow);
    dialogs.chooseFile("/out/late");
    logic().OnCommand(BtnExportCsv);
    ASSERT_TRUE(files.has("/out/late.csv"));
    EXPECT_EQ(files.text("/out/late.csv"),
              "time (s),CN1,CN2,CN3,CN4\n0.000,2,0,0,0\n0.050,3,0,0,0\n");
}

TEST_F(MonitorPlot, AFailedWriteIsToldAndACancelledDialogWritesNothing) {
    StartWithPlot();
    report({1, 2, 3, 4});
    // Loading has already shown a box, so the test compares with the count taken here and not with
    // zero.
    const std::size_t boxes = dialogs.boxes().size();
    dialogs.chooseFile(std::nullopt);
    logic().OnCommand(BtnExportCsv);
    EXPECT_TRUE(files.writes().empty());
    EXPECT_EQ(dialogs.boxes().size(), boxes);

    // The failure is set for the path with its ending added, since that is the one written. The
    // attempt shows in writes() although no file results.
    files.failWrite("/ro/counts.csv");
    dialogs.chooseFile("/ro/counts");
    logic().OnCommand(BtnExportCsv);
    EXPECT_EQ(files.writes(), (std::vector<std::string>{"/ro/counts.csv"}));
    EXPECT_FALSE(files.has("/ro/counts.csv"));
    ASSERT_EQ(dialogs.boxes().size(), boxes + 1);
    EXPECT_EQ(dialogs.boxes().back().text, "Position CSV save Fail!!\nCannot write /ro/counts.csv");
    EXPECT_EQ(dialogs.boxes().back().buttons, BoxButtons::Ok);
}

}  // namespace
}  // namespace vorn::test
