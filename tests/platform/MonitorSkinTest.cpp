#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPen>
#include <QPushButton>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <chrono>
#include <map>
#include <string>

#include "app/CMtrDlg.h"
#include "app/MonitorIds.h"
#include "app/qt/MonitorBuilder.h"
#include "app/qt/MonitorChart.h"
#include "config/ChannelModel.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/QtWindowHost.h"

// The monitor as the skin builds it, offscreen: the counts' controls as they were, the plot's
// controls beside them, and the chart filled from the reports once the monitor is shown.
namespace vorn {
namespace {

using namespace monitor_ids;
using Kind = QtControls::Kind;
using Clock = std::chrono::steady_clock;

class MonitorSkin : public testing::Test {
  protected:
    MonitorSkin()
        : logic(dialogs, files, [] {}), host(logic, MonitorBuilder::BuilderFor(logic), nullptr) {
        logic.SetClock([this] { return now; });
        logic.OnInitDialog();
    }
    void report(std::int32_t cn1, std::int32_t cn4) {
        model.connector(1).positionCount = cn1;
        model.connector(4).positionCount = cn4;
        logic.Record(model);
        now += std::chrono::milliseconds(50);
    }
    MonitorChart* chart() { return host.window().findChild<MonitorChart*>(); }

    QtDialogs dialogs;
    QtFiles files;
    ChannelModel model;
    Clock::time_point now{std::chrono::hours(1)};
    CMtrDlg logic;
    QtWindowHost host;
};

TEST_F(MonitorSkin, KeepsTheCountsControlsAndAddsThePlotsBesideThem) {
    QtControls& controls = host.controls();
    const std::map<int, std::pair<Kind, std::string>> expected{
        {TextCn1, {Kind::Label, "-"}},
        {TextCn2, {Kind::Label, "-"}},
        {TextCn3, {Kind::Label, "-"}},
        {TextCn4, {Kind::Label, "-"}},
        {TextCompX, {Kind::Label, "Comp.x"}},
        {BtnClearPosition, {Kind::PushButton, "Clear Position"}},
        {BtnClose, {Kind::PushButton, "Close Window"}},
        {LabelPlotWindow, {Kind::Label, "Window"}},
        {ComboPlotWindow, {Kind::ComboBox, ""}},
        {BtnPlotPause, {Kind::PushButton, "Pause"}},
        {BtnExportCsv, {Kind::PushButton, "Export CSV..."}},
    };
    for (const auto& [id, control] : expected) {
        ASSERT_TRUE(controls.has(id)) << id;
        EXPECT_EQ(controls.kind(id), control.first) << id;
        if (id != ComboPlotWindow) {
            EXPECT_EQ(controls.text(id), control.second) << id;
        }
    }
    EXPECT_EQ(controls.ids().size(), expected.size());
    EXPECT_EQ(controls.title(), "Monitor dialog");
    EXPECT_EQ(host.window().size(), QSize(900, 337));
    auto* combo = static_cast<QComboBox*>(controls.widget(ComboPlotWindow));
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("10 s"));
    EXPECT_EQ(combo->itemText(5), QStringLiteral("10 min"));
    EXPECT_EQ(combo->currentIndex(), 2);
    // As the counts' buttons, none is the window's default button.
    for (const int id : {BtnClearPosition, BtnClose, BtnPlotPause, BtnExportCsv}) {
        EXPECT_FALSE(static_cast<QPushButton*>(controls.widget(id))->autoDefault()) << id;
    }
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->geometry(), QRect(317, 0, 583, 286));
    // Built hidden, as at start-up: the chart waits for the first show.
    EXPECT_FALSE(chart()->Made());
}

TEST_F(MonitorSkin, TheChartShowsTheReportsOnceTheMonitorIsShown) {
    report(5, -1);
    report(9, -2);
    report(7, -3);
    ASSERT_NE(chart(), nullptr);
    EXPECT_FALSE(chart()->Made());  // hidden, nothing is drawn

    logic.ShowBeside(Rect{0, 0, 440, 565}, model);
    EXPECT_TRUE(host.window().isVisible());
    ASSERT_EQ(chart()->Line(1)->count(), 3);
    // In seconds before the newest report, which stands at 0.
    EXPECT_EQ(chart()->Line(1)->at(1), QPointF(-0.05, 9));
    EXPECT_EQ(chart()->Line(4)->at(2), QPointF(0, -3));
    EXPECT_EQ(chart()->Line(2)->count(), 3);
    EXPECT_EQ(chart()->Line(1)->name(), QStringLiteral("CN1"));
    // Each line in a colour of its own, in a one-pixel pen.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(chart()->Line(k)->pen().width(), 1) << k;
        for (int j = 1; j < k; ++j) {
            EXPECT_NE(chart()->Line(k)->pen().color(), chart()->Line(j)->pen().color()) << j << k;
        }
    }
    EXPECT_LE(chart()->CountsAxis()->min(), -3);
    EXPECT_GE(chart()->CountsAxis()->max(), 9);
    EXPECT_DOUBLE_EQ(chart()->TimeAxis()->min(), -60.0);
    EXPECT_DOUBLE_EQ(chart()->TimeAxis()->max(), 0.0);

    // Paused from its button, the caption says how to go on.
    static_cast<QAbstractButton*>(host.controls().widget(BtnPlotPause))->click();
    EXPECT_EQ(host.controls().text(BtnPlotPause), "Resume");
}

// The counts axis is laid out again only when the counts leave it or shrink well inside it.
TEST_F(MonitorSkin, TheCountsAxisStaysWhileTheCountsFitIt) {
    report(0, 0);
    report(100, 0);
    logic.ShowBeside(Rect{0, 0, 440, 565}, model);
    QValueAxis* counts = chart()->CountsAxis();
    const std::pair<double, double> first{counts->min(), counts->max()};
    EXPECT_LE(first.first, 0);
    EXPECT_GE(first.second, 100);
    const auto redraw = [this] {
        // Resuming draws at once.
        logic.OnCommand(BtnPlotPause);
        logic.OnCommand(BtnPlotPause);
    };
    report(60, 0);
    redraw();
    EXPECT_EQ(std::make_pair(counts->min(), counts->max()), first);
    report(5000, 0);
    redraw();
    EXPECT_GE(counts->max(), 5000);
    EXPECT_LE(counts->min(), 0);
}

}  // namespace
}  // namespace vorn
