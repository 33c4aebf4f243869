/*
 * Builds two windows from their builders and checks them through the control registry, the widget
 * tree and the chart's series. The first test drives a conversion window whose logic only records
 * the command ids it receives. The others share a fixture that fills a small table and model,
 * initialises the preview logic, and leaves each test to call ShowBeside before it reads the
 * chart. Expected values are worked out by hand from the fixture's numbers, so changing those
 * means recalculating the expectations.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <map>
#include <string>

#include "RecordingLogic.h"
#include "app/ConversionIds.h"
#include "app/PreviewIds.h"
#include "app/TablePreviewWindow.h"
#include "app/qt/ConversionBuilder.h"
#include "app/qt/PreviewWindow.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"

// The conversion window and the table preview as the skin builds them, offscreen: the conversion
// window's controls with their captions, and the preview's chart showing the series of a small
// table.
namespace vorn {
namespace {

using Kind = QtControls::Kind;

TEST(ConversionWindowSkin, HasEveryControlOfItsTemplateWithItsCaption) {
    using namespace conversion_ids;
    test::RecordingLogic logic;
    QtWindowHost host{logic, &ConversionBuilder::Build, nullptr};
    QtControls& controls = host.controls();

    // Keyed by control id. Qt reads a single ampersand in a button caption as a shortcut marker,
    // so the caption holds two to show one.
    const std::map<int, std::pair<Kind, std::string>> expected{
        {EditOffset, {Kind::Edit, ""}},
        {LabelOffset, {Kind::Label, "Offset (counts)"}},
        {BtnGetCurrentCount, {Kind::PushButton, "Get Current count"}},
        {BtnOpenRtl, {Kind::PushButton, "Open RTL && Set table"}},
        {LabelFile, {Kind::Label, "Static"}},
        {BtnMakeFile, {Kind::PushButton, "Make file"}},
        {BtnDownload, {Kind::PushButton, "Download table"}},
        {BtnClose, {Kind::PushButton, "Close Window"}},
    };
    for (const auto& [id, control] : expected) {
        // Stops the test here if the id is missing, since the next two lines look the control up.
        ASSERT_TRUE(controls.has(id)) << id;
        EXPECT_EQ(controls.kind(id), control.first) << id;
        EXPECT_EQ(controls.text(id), control.second) << id;
    }
    // With each expected id found above, equal counts mean that no further control is registered.
    EXPECT_EQ(controls.ids().size(), expected.size());
    EXPECT_EQ(controls.title(), "External file convert");
    EXPECT_EQ(host.window().size(), QSize(328, 260));
    // The offset is read under its label, and the button shows one ampersand.
    EXPECT_EQ(static_cast<QLabel*>(controls.widget(LabelOffset))->buddy(),
              controls.widget(EditOffset));
    // The step captions have no id among the registered controls, so they are searched for by text
    // among the window's labels.
    for (const char* step : {"Step1", "Step2", "Step3"}) {
        bool found = false;
        for (QLabel* label : host.window().findChildren<QLabel*>()) {
            found = found || label->text() == QString::fromUtf8(step);
        }
        EXPECT_TRUE(found) << step;
    }

    // click() emits its signal before returning, so the ids are recorded in click order.
    static_cast<QAbstractButton*>(controls.widget(BtnOpenRtl))->click();
    static_cast<QAbstractButton*>(controls.widget(BtnClose))->click();
    EXPECT_EQ(logic.commands, (std::vector<int>{BtnOpenRtl, BtnClose}));
}

class PreviewSkin : public testing::Test {
  protected:
    // Runs after the members are built, so the host already exists when OnInitDialog is called.
    // builtEntries is taken after the three entries are set, so that it matches them.
    PreviewSkin() {
        model.resolution = 50.0f;
        model.selectedConnector = 1;
        table.entries[0] = 4;
        table.entries[1] = 3;
        table.entries[1023] = -2;
        table.points.count = 2;
        table.points.positions = {0, 1000};
        table.points.values = {100, 400};
        table.origin.points = TableOrigin::Points::PointFile;
        table.origin.built = true;
        table.origin.overflow = {2, -1};
        table.origin.builtEntries = table.entries;
        logic.OnInitDialog();
    }

    PreviewChart& chart() {
        PreviewChart* found = host.window().findChild<PreviewChart*>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Declaration order matters: logic is constructed from table and model, and host from logic.
    // Destruction runs in reverse, so host goes first.
    WorkingTable table;
    ChannelModel model;
    TablePreviewWindow logic{table, model};
    QtWindowHost host{logic, PreviewWindow::BuilderFor(logic), nullptr};
};

TEST_F(PreviewSkin, TheChartShowsTheSeriesOfASmallTable) {
    logic.ShowBeside({0, 0, 440, 565});
    EXPECT_TRUE(host.window().isVisible());
    EXPECT_EQ(host.controls().title(), "Table preview");

    const QList<QPointF> correction = chart().Correction()->points();
    // Must hold before the fixed indexes below are read.
    ASSERT_EQ(correction.size(), 1024);
    // Point i lies at (i - 512) * 8192 counts. Heights are running sums outward from the centre:
    // entry 0 gives 4, entry 1 makes it 7, and zeros keep it there. The negative side sums
    // separately, starting with entry 1023, so it stays at -2.
    EXPECT_EQ(correction.front(), QPointF(-512 * 8192.0, -2.0));
    EXPECT_EQ(correction[510], QPointF(-2 * 8192.0, -2.0));
    EXPECT_EQ(correction[511], QPointF(-8192.0, -2.0));
    EXPECT_EQ(correction[512], QPointF(0.0, 4.0));
    EXPECT_EQ(correction[513], QPointF(8192.0, 7.0));
    EXPECT_EQ(correction.back(), QPointF(511 * 8192.0, 7.0));

    // 0 and 1 mm are 0 and 20000 counts of 50 nm; 100 and 400 nm are 2 and 8 counts.
    EXPECT_EQ(chart().Points()->points(),
              (QList<QPointF>{QPointF(0.0, 2.0), QPointF(20000.0, 8.0)}));
    // The overflow pair {2, -1} yields one mark, at position 2 and at the curve's height there; -1
    // adds none.
    EXPECT_EQ(chart().Marks()->points(), (QList<QPointF>{QPointF(2 * 8192.0, 7.0)}));

    // The view is the point list, two table positions wider on each side, in round numbers, not
    // the whole table; the micrometre axis spans what the counts axis spans, at 0.05 um a count.
    auto* positions = static_cast<QValueAxis*>(chart().chart()->axes(Qt::Horizontal).front());
    // Two positions are 16384 counts, so the view must reach from -16384 to 36384. The outer
    // limits of -65536 and 98304 leave room for rounding, yet stay far inside the table's span of
    // about 4.2 million either way.
    EXPECT_LE(positions->min(), -2 * 8192.0);
    EXPECT_GT(positions->min(), -8 * 8192.0);
    EXPECT_GE(positions->max(), 20000.0 + 2 * 8192.0);
    EXPECT_LT(positions->max(), 12 * 8192.0);
    const QValueAxis* counts = chart().CountsAxis();
    const QValueAxis* micrometres = chart().MicrometresAxis();
    EXPECT_LE(counts->min(), -2.0);
    EXPECT_GE(counts->max(), 8.0);
    EXPECT_TRUE(micrometres->isVisible());
    // Compared with the counts axis's actual ends, so the check holds however those were rounded.
    EXPECT_DOUBLE_EQ(micrometres->min(), counts->min() * 0.05);
    EXPECT_DOUBLE_EQ(micrometres->max(), counts->max() * 0.05);

    EXPECT_EQ(host.controls().text(preview_ids::LabelPoints), "Point list: point file, 2 points");
    EXPECT_EQ(host.controls().text(preview_ids::LabelRange),
              "Out of range (-128 ~ 127): entry 2; that side stays 0 from there");
    EXPECT_EQ(host.controls().text(preview_ids::LabelScale), "R = 50 nm/count, D = 8192 counts");
}

TEST_F(PreviewSkin, WithoutAResolutionThereIsNoMicrometreAxisAndNoPointList) {
    // OnInitDialog has already run with 50, so this passes only if the preview takes up the
    // changed model afterwards.
    model.resolution = 0.0f;
    logic.ShowBeside({0, 0, 440, 565});
    EXPECT_FALSE(chart().MicrometresAxis()->isVisible());
    EXPECT_TRUE(chart().Points()->points().isEmpty());
    // The correction is already in counts and needs no resolution, unlike the point list, whose
    // lengths are divided by it.
    EXPECT_EQ(chart().Correction()->points().size(), 1024);
}

}  // namespace
}  // namespace vorn
