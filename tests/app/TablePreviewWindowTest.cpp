#include <string>

#include "MainWindowHarness.h"
#include "app/ConversionIds.h"
#include "app/ITablePlot.h"
#include "app/MainWindowIds.h"
#include "app/PreviewIds.h"
#include "app/TablePreviewWindow.h"
#include "comp/TablePreview.h"

// The table preview at window level: one click on the main window's panel shows it beside the
// main window, drawn from the working table; while shown it follows the table on its own timer,
// and only when something changed; hidden it follows nothing.
namespace vorn::test {
namespace {

using namespace preview_ids;

class RecordingPlot : public ITablePlot {
  public:
    void Plot(const TablePreview& preview) override {
        ++plots;
        last = preview;
    }
    int plots = 0;
    TablePreview last;
};

// Four targets 5 mm apart; the second set of deviations jumps 900 um between two of them.
std::string Calibration(const char* second) {
    return std::string(
               "RTL\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nTargets: 4\r\nTargets (mm)\r\n"
               "0.0  5.0  10.0  15.0\r\nDEVIATIONS::\r\nTarget  Run  Deviation(um)\r\n"
               "1  1  0\r\n2  1  ") +
           second + "\r\n3  1  0\r\n4  1  0\r\nEOF::\r\n";
}

class PreviewWindow : public MainWindowHarness {
  protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        files.put("/rtl/good.rtl", Calibration("1.6"));
        files.put("/rtl/broken.rtl", Calibration("900"));
    }
    void StartWithPlot() {
        StartLoaded();
        window->Preview().SetPlot(&plot);
    }

    FakeWindowSystem::Window* previewWindow() {
        return windows.modeless(WindowTemplate::TablePreview);
    }
    FakeControls& preview() { return previewWindow()->controls; }
    bool followTick() { return previewWindow()->timers.tick(TablePreviewWindow::FollowTimer); }
    // A conversion through the conversion window, which changes the working table.
    void convert(const std::string& path) {
        press(main_ids::BtnConvertRtl);
        dialogs.chooseFile(path);
        windows.modeless(WindowTemplate::Conversion)->logic->OnCommand(conversion_ids::BtnOpenRtl);
    }
    TablePreview expected() const {
        return MakeTablePreview(window->Table(), PreviewScaleFor(window->Model()));
    }

    RecordingPlot plot;
};

TEST_F(PreviewWindow, OneClickShowsItBesideTheMainWindowDrawnFromTheWorkingTable) {
    StartWithPlot();
    EXPECT_EQ(previewWindow(), nullptr);  // built the first time it is asked for
    main.setWindowRect({10, 20, 440, 565});
    press(main_ids::BtnTablePreview);
    ASSERT_NE(previewWindow(), nullptr);
    EXPECT_TRUE(preview().windowShown());
    EXPECT_EQ(preview().windowRect(), (Rect{766, 20, 640, 460}));
    EXPECT_EQ(plot.plots, 1);
    EXPECT_EQ(plot.last.correction, expected().correction);
    EXPECT_EQ(preview().text(LabelPoints), "Point list: none");
    EXPECT_EQ(preview().text(LabelRange), "Entries: not built from the point list");
    const std::string scale = preview().text(LabelScale);
    EXPECT_EQ(scale.rfind("R = ", 0), 0u);
    EXPECT_NE(scale.find(" nm/count, D = 8192 counts"), std::string::npos);

    // A second click shows the same window again.
    FakeWindowSystem::Window* first = previewWindow();
    press(main_ids::BtnTablePreview);
    EXPECT_EQ(previewWindow(), first);
    EXPECT_EQ(plot.plots, 2);
}

TEST_F(PreviewWindow, FollowsTheWorkingTableOnItsOwnTimerOnlyWhenItChanged) {
    StartWithPlot();
    press(main_ids::BtnTablePreview);
    ASSERT_TRUE(followTick());
    EXPECT_EQ(plot.plots, 1);  // nothing changed: nothing drawn again

    convert("/rtl/good.rtl");
    EXPECT_EQ(plot.plots, 1);  // the next tick draws it
    ASSERT_TRUE(followTick());
    EXPECT_EQ(plot.plots, 2);
    const TablePreview now = expected();
    EXPECT_EQ(plot.last.correction, now.correction);
    EXPECT_EQ(plot.last.pointCount, 6);
    EXPECT_EQ(plot.last.points, now.points);
    EXPECT_EQ(preview().text(LabelPoints), "Point list: calibration file, 6 points");
    EXPECT_EQ(preview().text(LabelRange), "Entries: built, all within -128 ~ 127");

    ASSERT_TRUE(followTick());
    EXPECT_EQ(plot.plots, 2);

    // A unit of the resolution type resets the resolution: the micrometres follow.
    const std::string scale = preview().text(LabelScale);
    askRegister(addr::UnitIdentity);
    feedRegister(addr::UnitIdentity, 5u << 16);
    tick(0);
    ASSERT_NE(PreviewScaleFor(window->Model()).resolution, now.micrometresPerCount * 1000.0);
    ASSERT_TRUE(followTick());
    EXPECT_EQ(plot.plots, 3);
    EXPECT_EQ(plot.last.micrometresPerCount, expected().micrometresPerCount);
    EXPECT_NE(preview().text(LabelScale), scale);
}

TEST_F(PreviewWindow, MarksWhereTheBuildLeftTheRange) {
    StartWithPlot();
    convert("/rtl/broken.rtl");
    press(main_ids::BtnTablePreview);
    ASSERT_EQ(plot.last.markCount, 1);
    const int entry = plot.last.markEntries[0];
    EXPECT_EQ(entry, window->Table().origin.overflow.positive);
    EXPECT_EQ(preview().text(LabelRange), "Out of range (-128 ~ 127): entry " +
                                              std::to_string(entry) +
                                              "; that side stays 0 from there");
}

TEST_F(PreviewWindow, HiddenItFollowsNothingAndShownAgainItDrawsAfresh) {
    StartWithPlot();
    press(main_ids::BtnTablePreview);
    previewWindow()->logic->OnCommand(BtnClose);
    EXPECT_FALSE(preview().windowShown());
    EXPECT_FALSE(previewWindow()->timers.isRunning(TablePreviewWindow::FollowTimer));

    convert("/rtl/good.rtl");
    EXPECT_FALSE(followTick());
    EXPECT_EQ(plot.plots, 1);

    press(main_ids::BtnTablePreview);
    EXPECT_EQ(plot.plots, 2);
    EXPECT_EQ(plot.last.pointCount, 6);
    EXPECT_TRUE(previewWindow()->timers.isRunning(TablePreviewWindow::FollowTimer));
    EXPECT_EQ(previewWindow()->timers.period(TablePreviewWindow::FollowTimer), 200);

    previewWindow()->logic->OnCommand(kIdCancel);  // Esc and the close box hide it too
    EXPECT_FALSE(preview().windowShown());
}

}  // namespace
}  // namespace vorn::test
