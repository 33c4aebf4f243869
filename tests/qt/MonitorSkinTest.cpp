#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "app/CMtrDlg.h"
#include "app/MonitorIds.h"
#include "app/qt/MonitorBuilder.h"
#include "app/qt/MonitorChart.h"
#include "config/ChannelModel.h"
#include "qt/QtControls.h"
#include "qt/QtDialogs.h"
#include "qt/QtFiles.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"

// The monitor as the skin builds it, offscreen: the counts' controls as they were, the plot's
// controls beside them, and the chart's lanes painted from the reports once the monitor is
// shown.
namespace vorn {
namespace {

using namespace monitor_ids;
using Kind = QtControls::Kind;
using Clock = std::chrono::steady_clock;

// How many pixels of a rectangle of the image are exactly the colour.
int ColourIn(const QImage& image, const QRect& where, const QColor& colour) {
    int n = 0;
    const QRect inside = where.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return n;
}

class MonitorSkin : public testing::Test {
  protected:
    MonitorSkin()
        : logic(dialogs, files, [] {}), host(logic, MonitorBuilder::BuilderFor(logic), nullptr) {
        logic.SetClock([this] { return now; });
        logic.OnInitDialog();
    }
    void report(const std::array<std::int32_t, 4>& counts) {
        for (int k = 1; k <= 4; ++k) {
            model.connector(k).positionCount = counts[static_cast<std::size_t>(k - 1)];
        }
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
        {CheckLaneCn1, {Kind::CheckBox, "CN1"}},
        {CheckLaneCn2, {Kind::CheckBox, "CN2"}},
        {CheckLaneCn3, {Kind::CheckBox, "CN3"}},
        {CheckLaneCn4, {Kind::CheckBox, "CN4"}},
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
    // The lanes' boxes, checked, each in its line's colour, no two alike: the legend.
    const int boxes[] = {CheckLaneCn1, CheckLaneCn2, CheckLaneCn3, CheckLaneCn4};
    for (int k = 1; k <= 4; ++k) {
        QWidget* box = controls.widget(boxes[k - 1]);
        EXPECT_TRUE(controls.checked(boxes[k - 1])) << k;
        EXPECT_EQ(box->palette().color(QPalette::WindowText), MonitorChart::LineColour(k)) << k;
        for (int j = 1; j < k; ++j) {
            EXPECT_NE(MonitorChart::LineColour(k), MonitorChart::LineColour(j)) << j << k;
        }
    }
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->geometry(), QRect(317, 24, 583, 262));
}

// A count paints the window's colour and its piece of the background beneath it itself, so the
// window need not repaint under it on every report; it must look exactly as a plain label there.
TEST_F(MonitorSkin, ACountLooksExactlyAsALabelOverTheBackground) {
    QtControls& controls = host.controls();
    controls.setText(TextCn1, "-1234567");
    controls.setText(TextCn3, "N/A");
    controls.setText(TextCompX, "42");
    const QImage counts = host.window().grab().toImage();
    for (const int id : {TextCn1, TextCn2, TextCn3, TextCn4, TextCompX}) {
        auto* count = static_cast<QLabel*>(controls.widget(id));
        auto* plain = new QLabel(count->text(), &host.window());
        plain->setAlignment(count->alignment());
        plain->setGeometry(count->geometry());
        count->hide();
        plain->show();
    }
    const QImage plainLabels = host.window().grab().toImage();
    ASSERT_EQ(counts.size(), plainLabels.size());
    for (const int id : {TextCn1, TextCn2, TextCn3, TextCn4, TextCompX}) {
        const QRect where = controls.widget(id)->geometry();
        EXPECT_EQ(counts.copy(where), plainLabels.copy(where)) << id;
    }
}

// Each connector in a lane of its own, stacked in connector order over the same time axis; the
// tens of CN1 are spread over its lane however far CN2's millions are. Painted, each line's
// colour stays in its own lane.
TEST_F(MonitorSkin, TheChartPaintsEachConnectorInItsOwnLane) {
    report({5, 2000000, -3, -1});
    report({9, 2150000, -3, -2});
    report({7, 1900000, -3, -3});
    logic.ShowBeside(Rect{0, 0, 440, 565}, model);
    ASSERT_TRUE(host.window().isVisible());
    const QRect area = chart()->LanesArea();
    EXPECT_EQ(chart()->PointsAcross(), area.width());
    EXPECT_EQ(chart()->PointsHigh(), area.height());
    EXPECT_TRUE(chart()->rect().contains(area));

    QRect above;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const QRect lane = chart()->Lane(k);
        ASSERT_FALSE(lane.isEmpty());
        EXPECT_TRUE(area.contains(lane));
        EXPECT_EQ(lane.left(), area.left());
        EXPECT_EQ(lane.right(), area.right());
        if (!above.isNull()) {
            EXPECT_GT(lane.top(), above.bottom());
        }
        above = lane;
        const auto& line = chart()->Painted().lines[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(line.size(), 3u);
        for (const PlotPoint& p : line) {
            const QPointF at = chart()->Place(k, p);
            EXPECT_GE(at.y(), lane.top());
            EXPECT_LE(at.y(), lane.bottom());
            EXPECT_GE(at.x(), area.left());
            EXPECT_LE(at.x(), area.right());
        }
        // The newest report stands at the right end.
        EXPECT_NEAR(chart()->Place(k, line.back()).x(), area.right(), 1.0);
    }
    const auto& cn1 = chart()->Painted().lines[0];
    EXPECT_GE(std::abs(chart()->Place(1, cn1[1]).y() - chart()->Place(1, cn1[0]).y()),
              chart()->Lane(1).height() / 2.0);

    const QImage image = chart()->grab().toImage();
    for (int k = 1; k <= 4; ++k) {
        for (int j = 1; j <= 4; ++j) {
            EXPECT_EQ(ColourIn(image, chart()->Lane(j), MonitorChart::LineColour(k)) > 0, j == k)
                << "CN" << k << " in lane " << j;
        }
    }
}

TEST_F(MonitorSkin, AClickedLaneBoxHidesItsLaneAndTheOthersTakeItsRoom) {
    report({1, 2, 3, 4});
    report({2, 3, 4, 5});
    logic.ShowBeside(Rect{0, 0, 440, 565}, model);
    const int fourHigh = chart()->Lane(1).height();
    static_cast<QAbstractButton*>(host.controls().widget(CheckLaneCn2))->click();
    EXPECT_FALSE(host.controls().checked(CheckLaneCn2));
    EXPECT_TRUE(chart()->Lane(2).isEmpty());
    EXPECT_GT(chart()->Lane(1).height(), fourHigh);
    const QImage image = chart()->grab().toImage();
    EXPECT_EQ(ColourIn(image, image.rect(), MonitorChart::LineColour(2)), 0);
    EXPECT_GT(ColourIn(image, chart()->Lane(3), MonitorChart::LineColour(3)), 0);

    // Paused from its button, the caption says how to go on.
    static_cast<QAbstractButton*>(host.controls().widget(BtnPlotPause))->click();
    EXPECT_EQ(host.controls().text(BtnPlotPause), "Resume");
}

}  // namespace
}  // namespace vorn
