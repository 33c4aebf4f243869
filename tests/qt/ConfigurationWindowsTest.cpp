/*
 * Builds two windows through QtWindowHost without a running dialog loop, then reads their widgets
 * back through QtControls. The wizard test compares each control with its row in the template and
 * sends operator actions to a recording logic. The compare tests run the real CompareWindow logic,
 * once with changes to list and once with none, and check the texts, the visible controls and the
 * result. The host has to exist before OnInitDialog is called, and the compare texts are read only
 * after that call.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <string>
#include <vector>

#include "RecordingLogic.h"
#include "app/CompareIds.h"
#include "app/CompareWindow.h"
#include "app/SpecialIds.h"
#include "app/SpecialTemplate.h"
#include "app/qt/CompareBuilder.h"
#include "app/qt/SpecialSettingBuilder.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"

// The special setting wizard and the compare window as the skin builds them, offscreen: the
// wizard with every control of its template in its place, each one read under a name, and the
// compare window showing its lines in columns that line up.
namespace vorn {
namespace {

using Kind = QtControls::Kind;

// A widget without an accessible interface gives an empty name, so the checks below fail on it
// instead of following a null pointer.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST(SpecialSettingSkin, BuildsEveryControlOfItsTemplateInPlaceWithAName) {
    test::RecordingLogic logic;
    QtWindowHost host{logic, &SpecialSettingBuilder::Build, nullptr};
    QtControls& controls = host.controls();

    // The equal count, together with the lookup of each row's id below, also rules out controls
    // that the template doesn't list, as long as no id stands there twice.
    EXPECT_EQ(controls.ids().size(), special_template::Controls.size());
    for (const auto& row : special_template::Controls) {
        ASSERT_TRUE(controls.has(row.id)) << row.id;
        EXPECT_EQ(controls.kind(row.id), row.kind) << row.id;
        const QRect g = controls.widget(row.id)->geometry();
        EXPECT_EQ(g, QRect(row.where.left, row.where.top, row.where.width, row.where.height))
            << row.id;
        EXPECT_FALSE(AccessibleName(controls.widget(row.id)).isEmpty()) << row.id;
        if (row.kind == Kind::ComboBox) {
            // Asserted so that the loop below reads only lines that exist.
            ASSERT_EQ(controls.lineCount(row.id), static_cast<int>(row.items.size())) << row.id;
            for (std::size_t i = 0; i < row.items.size(); ++i)
                EXPECT_EQ(controls.line(row.id, static_cast<int>(i)), row.items[i]) << row.id;
            // No line is chosen after building: -1 is the index of no selection, so the first item
            // must not be preselected as a filled combo box does by default.
            EXPECT_EQ(controls.selected(row.id), -1) << row.id;
        }
    }
    EXPECT_EQ(controls.title(), "Special setting for User");
    // The boxes are read under the labels beside them.
    EXPECT_EQ(AccessibleName(controls.widget(special_ids::ComboUse)),
              QStringLiteral("제품 사용 용도 :"));
    // Trimmed, so blanks around the label's text don't matter here.
    EXPECT_EQ(AccessibleName(controls.widget(special_ids::ComboCn3)).trimmed(),
              QStringLiteral("CN3"));
    EXPECT_EQ(controls.text(special_ids::BtnNextStep), "Next Step");

    // A choice of the use arrives as its command, as do the buttons.
    auto* use = static_cast<QComboBox*>(controls.widget(special_ids::ComboUse));
    // Emitting the signal stands in for the operator's choice. Setting the index from code would
    // not do, as QComboBox sends activated only for a user's action.
    use->activated(2);
    static_cast<QAbstractButton*>(controls.widget(special_ids::BtnNextStep))->click();
    EXPECT_EQ(logic.commands, (std::vector<int>{special_ids::ComboUse, special_ids::BtnNextStep}));
}

TEST(CompareSkin, ShowsALineForEverySettingInColumnsThatLineUp) {
    const std::vector<SettingChange> changes{
        {"CN3", "Num. / Den.", "1 / 4", "3 / 8"},
        {"CN3", "Signal Type & Direction", "Type : TTL A/B, Normal Dir.",
         "Type : TTL P/D, Normal Dir."},
        {"Unit", "Register 0x8100", "0x00000000", "0x00000001"},
    };
    CompareWindow logic(changes, ComparePurpose::BeforeDownload, Rect{30, 40, 440, 565});
    QtWindowHost host{logic, &CompareBuilder::Build, nullptr};
    // No modal run starts this dialog, so the test makes the initialising call itself.
    logic.OnInitDialog();
    QtControls& controls = host.controls();

    EXPECT_EQ(controls.title(), "Compare configuration");
    auto* list = static_cast<QListWidget*>(controls.widget(compare_ids::ListChanges));
    // Asserted because item() returns null for a row that doesn't exist, and the lines below use
    // its result directly.
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("CN3")));
    EXPECT_TRUE(list->item(2)->text().contains(QStringLiteral("0x00000001")));
    EXPECT_EQ(controls.text(compare_ids::LabelSummary),
              "The download changes these settings of the unit:");
    EXPECT_EQ(controls.text(compare_ids::BtnOk), "Download");
    EXPECT_TRUE(controls.shown(compare_ids::BtnCancel));
    EXPECT_TRUE(host.window().isVisible());
    // The window opens 40 to the right of and 60 below the rectangle passed to the logic: 30 + 40
    // = 70 and 40 + 60 = 100. Its size is its own, not the 440 x 565 passed in.
    EXPECT_EQ(controls.windowRect(), (Rect{70, 100, 660, 360}));

    // The heads and the lines share a fixed-pitch font, so a column starts at the same pixel in
    // each: the new values begin where "New value" does.
    auto* heads = static_cast<QLabel*>(controls.widget(compare_ids::LabelColumns));
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    EXPECT_EQ(heads->font(), list->font());
    const QFontMetrics metrics(list->font());
    const QString head = heads->text();
    // The width of the text before the heading is the pixel where its column starts.
    const int newValueAt = metrics.horizontalAdvance(head.left(head.indexOf("New value")));
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->item(i)->text();
        const QString next = QString::fromStdString(changes[static_cast<std::size_t>(i)].next);
        // The new value is the last column, so searching from the end finds it even if the same
        // text also stands earlier in the line. If it were missing, the index of -1 would make
        // left() return the whole line, and the widths would differ.
        EXPECT_EQ(metrics.horizontalAdvance(line.left(line.lastIndexOf(next))), newValueAt)
            << line.toStdString();
    }

    // Cancel has to end the window with the result that stops the download, not just hide it.
    static_cast<QAbstractButton*>(controls.widget(compare_ids::BtnCancel))->click();
    EXPECT_EQ(host.window().result(), CompareWindow::ResultStop);
}

// With an empty list of changes there is nothing to decide, so the list and Cancel are hidden and
// the one button left is renamed.
TEST(CompareSkin, AFileThatChangesNothingSaysSoWithOnlyClose) {
    CompareWindow logic({}, ComparePurpose::FileOnly, Rect{0, 0, 222, 565});
    QtWindowHost host{logic, &CompareBuilder::Build, nullptr};
    logic.OnInitDialog();
    QtControls& controls = host.controls();
    EXPECT_EQ(controls.text(compare_ids::LabelSummary),
              "The file holds the unit's configuration: no setting differs.");
    EXPECT_EQ(controls.lineCount(compare_ids::ListChanges), 0);
    EXPECT_FALSE(controls.shown(compare_ids::ListChanges));
    EXPECT_FALSE(controls.shown(compare_ids::BtnCancel));
    EXPECT_EQ(controls.text(compare_ids::BtnOk), "Close");
    // This goes over the hidden controls too, so they need a name even while they are not shown.
    for (int id : controls.ids()) EXPECT_FALSE(AccessibleName(controls.widget(id)).isEmpty()) << id;
}

}  // namespace
}  // namespace vorn
