/*
 * Builds the main window with MainWindowBuilder over a RecordingLogic, and checks its controls,
 * captions, layout, picture sizes, accessible names and the commands it sends. The tests reach a
 * control by its id through QtControls and compare it with tables written here. Two of the tables
 * are also held against the number of registered ids, so a control added to the builder must be
 * entered in both. The fixture makes a new window for each test, so texts set in one test do not
 * show in the next.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSvgRenderer>
#include <QWidget>
#include <map>
#include <vector>

#include "RecordingLogic.h"
#include "app/MainWindowIds.h"
#include "app/Pictures.h"
#include "app/qt/MainWindowBuilder.h"
#include "qt/QtArtwork.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"

namespace vorn {
namespace {

using namespace main_ids;
using Kind = QtControls::Kind;

class MainWindowTest : public testing::Test {
  protected:
    // The order of these members matters: host is built from logic, and controls refers to what
    // host owns, so each must be declared after the one it needs.
    test::RecordingLogic logic;
    QtWindowHost host{logic, &MainWindowBuilder::Build, nullptr};
    QtControls& controls = host.controls();

    // QWidget::geometry() is relative to the parent widget, so two of these rectangles can be
    // compared when both controls have the same parent.
    QRect geometry(int id) { return controls.widget(id)->geometry(); }
};

TEST_F(MainWindowTest, EveryControlOfTheTemplateIsRegisteredWithItsKind) {
    std::map<int, Kind> expected{
        {BtnMonitor, Kind::PictureButton}, {BtnLogo, Kind::PictureButton},
        {BtnCn3, Kind::PictureButton},     {BtnCn4, Kind::PictureButton},
        {BtnCn1, Kind::PictureButton},     {BtnCn2, Kind::PictureButton},
        {BtnOpen, Kind::PictureButton},    {BtnSave, Kind::PictureButton},
        {BtnHide, Kind::PictureButton},    {BtnCom, Kind::PictureButton},
        {PicLink, Kind::Picture},          {PicStateCn1, Kind::Picture},
        {PicStateCn2, Kind::Picture},      {PicStateCn3, Kind::Picture},
        {PicStateCn4, Kind::Picture},      {PicCn2Blank, Kind::Picture},
        {Progress, Kind::Progress},        {StatusLabel, Kind::Label},
        {ComboPort, Kind::ComboBox},       {BtnConnect, Kind::PushButton},
        {PicComHeader, Kind::Picture},     {BtnTestParam, Kind::PushButton},
        {BtnType, Kind::PushButton},       {BtnRatio, Kind::PushButton},
        {BtnWindow, Kind::PushButton},     {BtnPulse, Kind::PushButton},
        {ComboConnector, Kind::ComboBox},  {ComboInterpolation, Kind::ComboBox},
        {LabelDecimation, Kind::Label},    {CheckWindowRange, Kind::CheckBox},
        {LabelPulse, Kind::Label},         {PicUnitBadge, Kind::Picture},
        {LabelType, Kind::Label},          {PicPanelHeader, Kind::Picture},
        {ComboMinEdge, Kind::ComboBox},    {CheckCompensation, Kind::CheckBox},
        {LabelInterpolation, Kind::Label}, {LabelMinEdge, Kind::Label},
        {BtnSetConfig, Kind::PushButton},  {PicPanel, Kind::Picture},
        {EditPitch, Kind::Edit},           {LabelPitch, Kind::Label},
        {LabelHome, Kind::Label},          {LabelRotary, Kind::Label},
        {BtnHome, Kind::PushButton},       {BtnPulsesPerRev, Kind::PushButton},
        {BtnOpenTable, Kind::PushButton},  {BtnDownloadTable, Kind::PushButton},
        {BtnWriteToMem, Kind::PushButton}, {BtnConvertRtl, Kind::PushButton},
        {BtnClearTable, Kind::PushButton}, {BtnSaveTableMem, Kind::PushButton},
        {EditAddress, Kind::Edit},         {EditValue, Kind::Edit},
        {BtnTest2Idle, Kind::PushButton},  {ListResults, Kind::List},
        {BtnRead, Kind::PushButton},       {BtnWrite, Kind::PushButton},
        {BtnClear, Kind::PushButton},      {EditSpare1, Kind::Edit},
        {EditSpare2, Kind::Edit},          {BtnCountClear, Kind::PushButton},
        {BtnVersion, Kind::PushButton},    {BtnTest1, Kind::PushButton},
        {BtnTest2, Kind::PushButton},      {BtnFirmware, Kind::PushButton},
    };
    // The tool's own button beside the table download.
    expected.emplace(BtnTablePreview, Kind::PushButton);
    // The tool's own button under SAVE and OPEN.
    expected.emplace(BtnCompareFile, Kind::PushButton);
    // The tool's own button under Connect, and the reason a port could not be opened below it.
    expected.emplace(BtnFrameLog, Kind::PushButton);
    expected.emplace(LabelLinkReason, Kind::Label);
    // Beside "Compare", the versions the compact title bar cuts short.
    expected.emplace(LabelVersions, Kind::Label);
    // The assertion on has() ends the test at an unknown id, before its kind is asked for.
    for (const auto& [id, kind] : expected) {
        ASSERT_TRUE(controls.has(id)) << id;
        EXPECT_EQ(controls.kind(id), kind) << id;
    }
    // The loop above finds a listed control that is missing; the equal count also finds one that
    // is registered but not listed. An id entered twice counts once, since the map keeps the first
    // entry.
    EXPECT_EQ(controls.ids().size(), expected.size());
    EXPECT_EQ(controls.title(), "VORN");
}

TEST_F(MainWindowTest, CaptionsAndComboItemsAreTheTemplates) {
    EXPECT_EQ(controls.text(BtnType), "Pulse type  && Reverse");
    EXPECT_EQ(static_cast<QAbstractButton*>(controls.widget(BtnType))->text(),
              QStringLiteral("Pulse type  && Reverse"));  // shown with one ampersand
    // The label holds a single ampersand, where the button's text needs the pair to draw one.
    EXPECT_EQ(static_cast<QLabel*>(controls.widget(LabelType))->text(),
              QStringLiteral("Signal Type & Direction"));
    EXPECT_EQ(controls.text(LabelPitch), "Scale pitch (um)");
    const std::map<int, std::vector<std::string>> items{
        {ComboConnector, {"CN01", "CN02", "CN03", "CN04"}},
        {ComboInterpolation, {"x800", "x500", "x400", "x250", "x200", "x125", "x100"}},
        {ComboMinEdge,
         {"a. 45ns", "b. 91ns", "c. 181ns", "d. 363ns", "e. 727ns", "f. 1.4us", "g. 2.9us",
          "h. 5.8us"}},
    };
    for (const auto& [id, lines] : items) {
        // Equal counts are asserted first, so that the loop below asks only for lines that exist.
        ASSERT_EQ(controls.lineCount(id), static_cast<int>(lines.size())) << id;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(controls.line(id, static_cast<int>(i)), lines[i]) << id;
        }
        // Drop-down lists start without a selection until the unit or the operator picks one.
        EXPECT_EQ(controls.selected(id), -1) << id;
    }
    EXPECT_EQ(controls.lineCount(ComboPort), 0);  // the logic fills it
}

// Each control sits in the part of the window that the screen mode showing it brings into
// view, and nothing reaches below the window's height.
TEST_F(MainWindowTest, ControlsLieInsideTheWidthOfTheModesThatShowThem) {
    // Both bounds are x positions in the window, in pixels. A control may start exactly at left
    // and end exactly at right.
    struct Region {
        int left, right;
        std::vector<int> ids;
    };
    // Two regions start at 222 because the port controls and the table and signal controls take
    // the same place in different modes; the port controls must end by 310, the others by 440. The
    // 100000 of the last region leaves it without a right limit in practice.
    const std::vector<Region> regions{
        {0, 222, {BtnLogo,     BtnMonitor,     BtnCom,       PicLink, PicStateCn1,  PicStateCn2,
                  PicStateCn3, PicStateCn4,    BtnCn1,       BtnCn2,  BtnCn3,       BtnCn4,
                  PicCn2Blank, BtnSave,        BtnOpen,      BtnHide, PicUnitBadge, Progress,
                  StatusLabel, BtnCompareFile, LabelVersions}},
        {222, 310, {ComboPort, BtnConnect, PicComHeader, BtnFrameLog, LabelLinkReason}},
        {222, 440, {BtnOpenTable,   BtnDownloadTable, BtnWriteToMem,  CheckCompensation,
                    BtnClearTable,  BtnConvertRtl,    BtnCountClear,  PicPanel,
                    PicPanelHeader, BtnType,          LabelType,      BtnHome,
                    LabelHome,      BtnPulsesPerRev,  LabelRotary,    BtnSaveTableMem,
                    BtnRatio,       LabelDecimation,  BtnWindow,      CheckWindowRange,
                    BtnPulse,       LabelPulse,       BtnTablePreview}},
        {440,
         580,
         {ComboConnector, BtnSetConfig, LabelInterpolation, LabelMinEdge, ComboInterpolation,
          ComboMinEdge, ListResults, LabelPitch, EditPitch, BtnVersion, EditAddress, EditValue,
          BtnRead, BtnWrite, BtnClear}},
        {580,
         100000,
         {BtnTestParam, BtnTest2Idle, BtnTest1, BtnTest2, BtnFirmware, EditSpare1, EditSpare2}},
    };
    std::size_t placed = 0;
    for (const Region& r : regions) {
        for (int id : r.ids) {
            const QRect g = geometry(id);
            EXPECT_GE(g.left(), r.left) << id;
            // QRect::right() would be one less than this sum. A control at 200 with a width of 22
            // covers the pixels 200 to 221 and gives 222, which still fits a region ending at 222.
            EXPECT_LE(g.left() + g.width(), r.right) << id;
            EXPECT_GE(g.top(), 0) << id;
            EXPECT_LE(g.top() + g.height(), 565) << id;
            ++placed;
        }
    }
    // As long as no id is entered twice in the regions, this equality means that each registered
    // control has been placed. A new control left out of the table makes the count fall short.
    EXPECT_EQ(placed, controls.ids().size());
}

// What the full panel shows at once, with the left column and the raw register tool. The left
// column's own places are the tool's (two of its buttons touch by a pixel); the panels must keep
// clear of it and of each other.
TEST_F(MainWindowTest, NothingOverlapsInTheFullPanelOrTheComPanel) {
    // These are compared with the panels' controls but not with one another, which leaves room for
    // the two buttons that touch.
    const std::vector<int> leftColumn{BtnLogo,     BtnMonitor,  BtnCom,      PicLink, PicStateCn1,
                                      PicStateCn2, PicStateCn3, PicStateCn4, BtnCn1,  BtnCn2,
                                      BtnCn3,      BtnCn4,      BtnSave,     BtnOpen};
    // These join each panel in the loop below, so they are checked against the panel's controls,
    // the left column and one another.
    const std::vector<int> ours{BtnHide, PicUnitBadge, Progress, StatusLabel};
    const std::vector<std::vector<int>> panels{
        {PicPanel,
         BtnClearTable,
         BtnConvertRtl,
         BtnType,
         LabelType,
         BtnRatio,
         LabelDecimation,
         BtnWindow,
         CheckWindowRange,
         BtnPulse,
         LabelPulse,
         BtnOpenTable,
         BtnDownloadTable,
         BtnWriteToMem,
         CheckCompensation,
         BtnCountClear,
         ComboConnector,
         BtnSetConfig,
         LabelInterpolation,
         LabelMinEdge,
         ComboInterpolation,
         ComboMinEdge,
         ListResults,
         LabelPitch,
         EditPitch,
         BtnVersion,
         BtnPulsesPerRev,
         LabelRotary,
         BtnHome,
         LabelHome,
         BtnSaveTableMem,
         BtnTablePreview,
         EditAddress,
         EditValue,
         BtnRead,
         BtnWrite,
         BtnClear},
        {ComboPort, BtnConnect, PicComHeader, BtnFrameLog},
    };
    // The list is taken by value because the shared controls are appended to it; the table itself
    // is const.
    for (auto ids : panels) {
        ids.insert(ids.end(), ours.begin(), ours.end());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a control from being compared with
            // itself, which would count as an overlap.
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                // intersects() needs at least one shared pixel, so neighbours may touch: a control
                // at 0 with a width of 10 ends at pixel 9, and one starting at 10 passes.
                EXPECT_FALSE(geometry(ids[i]).intersects(geometry(ids[j])))
                    << ids[i] << " overlaps " << ids[j];
            }
            for (int left : leftColumn) {
                EXPECT_FALSE(geometry(ids[i]).intersects(geometry(left)))
                    << ids[i] << " overlaps " << left;
            }
        }
    }
}

// Template captions and the longest status texts the tool writes fit their controls.
TEST_F(MainWindowTest, CaptionsFitTheirControls) {
    // The number -2147483647 has a sign and ten digits, as many characters as a signed 32-bit
    // value can need, so a pair of them is the longest text of its form.
    const std::vector<std::pair<int, std::string>> texts{
        {BtnType, "Type : Analog, Reverse Dir."},
        {BtnHome, "User Input2 Fall & First Z phase"},
        {BtnRatio, "-2147483647 / -2147483647"},
        {BtnWindow, "-2147483647 ~ -2147483647"},
        {BtnPulse, "Width : 100000, Delay : 100000"},
        {CheckCompensation, "Compensation (Disabled)"},
        {CheckWindowRange, "Window Range (Disabled)"},
        {StatusLabel, "Downloading parameters..."},
    };
    // The long texts are set before anything is measured. The loop after this goes over all
    // registered controls, so those not in the table are measured with the captions the builder
    // gave them.
    for (const auto& [id, text] : texts) controls.setText(id, text);
    for (int id : controls.ids()) {
        QWidget* w = controls.widget(id);
        const QFontMetrics metrics(w->font());
        // A QCheckBox is a QAbstractButton as well, so it is asked for first; otherwise it would
        // miss the branch that measures it. Picture buttons fail the kind test of the second
        // branch and are not measured.
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // The 22 pixels are kept for what a check box draws besides its text: in a control 150
            // wide, the text may take up to 128.
            EXPECT_LE(metrics.horizontalAdvance(check->text()) + 22, w->width()) << id;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button && controls.kind(id) == Kind::PushButton) {
            // The pair of ampersands is drawn as one, so measuring the text as stored would make
            // it wider than what is on the screen.
            const QString shown = button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            EXPECT_LE(metrics.horizontalAdvance(shown) + 8, w->width()) << id;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), w->width()) << id;
        }
    }
}

// A picture drawn into a control of another shape is stretched: its text squeezed, its lines
// blurred. Each picture is made at the size of the controls that show it, in both sets.
TEST_F(MainWindowTest, PicturesHaveTheSizesOfTheirControls) {
    // A picture listed with two controls ties their sizes together: header_cn1 needs
    // PicPanelHeader and PicPanel to be equally large. Likewise, two pictures listed for one
    // control, such as the two badges, must have the same size.
    const std::vector<std::pair<std::string, std::vector<int>>> shown{
        {"btn_logo_normal", {BtnLogo}},
        {"btn_mtr_normal", {BtnMonitor}},
        {"btn_com_normal", {BtnCom}},
        {"btn_hide_normal", {BtnHide}},
        {"btn_save_normal", {BtnSave}},
        {"btn_open_normal", {BtnOpen}},
        {"btn_cn1_normal", {BtnCn1}},
        {"btn_cn2_normal", {BtnCn2}},
        {"btn_cn3_normal", {BtnCn3}},
        {"btn_cn4_normal", {BtnCn4}},
        {"cn2_blank", {PicCn2Blank}},
        {"link_on_0", {PicLink}},
        {"cn1_on", {PicStateCn1}},
        {"cn2_on", {PicStateCn2}},
        {"cn3_on", {PicStateCn3}},
        {"cn4_on", {PicStateCn4}},
        {"header_com", {PicComHeader}},
        {"header_cn1", {PicPanelHeader, PicPanel}},
        {"header_full", {PicPanel}},
        {"badge_scale", {PicUnitBadge}},
        {"badge_resolution", {PicUnitBadge}},
    };
    for (int set : {0, 1}) {
        for (const auto& [name, ids] : shown) {
            const std::string picture = pictures::Name(set, name);
            // An SVG can be drawn at any size. defaultSize() is the size the document itself
            // gives, so when it equals the control's size the picture is drawn without scaling.
            const QSvgRenderer renderer(QtArtwork::ResourcePath(picture));
            ASSERT_TRUE(renderer.isValid()) << picture;
            for (int id : ids) {
                EXPECT_EQ(renderer.defaultSize(), geometry(id).size()) << picture << " on " << id;
            }
        }
    }
}

TEST_F(MainWindowTest, PictureButtonsAreReachableUnderTheirCaptions) {
    const std::map<int, QString> captions{
        {BtnMonitor, "MTR"}, {BtnLogo, "LOGO"}, {BtnCn1, "CN1"},   {BtnCn2, "CN2"},
        {BtnCn3, "CN3"},     {BtnCn4, "CN4"},   {BtnOpen, "OPEN"}, {BtnSave, "SAVE"},
        {BtnHide, "HIDE"},   {BtnCom, "COM"},
    };
    for (const auto& [id, caption] : captions) {
        // Qt keeps the interface and hands out a pointer to it, so the test does not delete it.
        // The assertion covers a widget that has none.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(controls.widget(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->text(QAccessible::Name), caption) << id;
        EXPECT_EQ(a->role(), QAccessible::Button) << id;
    }
    // A setting button is read under the status text it currently shows.
    controls.setText(BtnType, "Type : TTL A/B, Normal Dir.");
    QAccessibleInterface* type = QAccessible::queryAccessibleInterface(controls.widget(BtnType));
    EXPECT_EQ(type->text(QAccessible::Name), QStringLiteral("Type : TTL A/B, Normal Dir."));
    // A lone ampersand in the text of a Qt button marks a shortcut key and is not drawn. The name
    // that is read out must keep it all the same.
    controls.setText(BtnHome, "User Input1 Rise & First Z phase");
    QAccessibleInterface* home = QAccessible::queryAccessibleInterface(controls.widget(BtnHome));
    EXPECT_EQ(home->text(QAccessible::Name), QStringLiteral("User Input1 Rise & First Z phase"));
}

// A widget without an accessible interface gives an empty name, so the checks using this report a
// failure instead of following a null pointer.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(MainWindowTest, EveryControlHasAnAccessibleName) {
    for (int id : controls.ids()) {
        EXPECT_FALSE(AccessibleName(controls.widget(id)).isEmpty()) << id;
    }
}

// An edit or a combo box with a label beside it is read under the label's text, also once the
// label's text changes; a label without text yet is read under its name.
TEST_F(MainWindowTest, FieldsAreReadUnderTheirLabels) {
    const QString address = QStringLiteral("Address (hex)");
    const QString value = QStringLiteral("Value (hex)");
    const std::vector<std::pair<int, QString>> named{
        {EditPitch, QStringLiteral("Scale pitch (um)")},
        {EditAddress, address},
        {EditValue, value},
        {ComboInterpolation, QStringLiteral("Interpolation")},
        {ComboMinEdge, QStringLiteral("Min. edge")},
    };
    for (const auto& [id, label] : named)
        EXPECT_EQ(AccessibleName(controls.widget(id)), label) << id;
    // The two raw register labels are the ones on the screen beside their edits.
    std::vector<QString> shown;
    // The buddy link leads from a label to its field and not back, so the window's labels are
    // searched for those that point at the two edits.
    for (auto* label : host.window().findChildren<QLabel*>()) {
        if (label->buddy() == controls.widget(EditAddress)) shown.push_back(label->text());
        if (label->buddy() == controls.widget(EditValue)) shown.push_back(label->text());
    }
    EXPECT_EQ(shown.size(), 2u);
    // Either text is accepted for either edit here; which edit goes with which name is settled by
    // the table above.
    for (const QString& text : shown)
        EXPECT_TRUE(text == address || text == value) << text.toStdString();

    // Only the label is changed, and the edit's name has to follow it.
    controls.setText(LabelPitch, "Resolution (nm)");
    EXPECT_EQ(AccessibleName(controls.widget(EditPitch)), QStringLiteral("Resolution (nm)"));

    // The status label has no text yet, so it answers with a fixed name; once it has a text, that
    // text takes over.
    EXPECT_EQ(AccessibleName(controls.widget(StatusLabel)), QStringLiteral("Transfer status"));
    controls.setText(StatusLabel, "Downloading table...");
    EXPECT_EQ(AccessibleName(controls.widget(StatusLabel)), QStringLiteral("Downloading table..."));
}

TEST_F(MainWindowTest, ClicksAndOperatorSelectionsBecomeCommandsAndTheMenuOpensAbout) {
    static_cast<QAbstractButton*>(controls.widget(BtnCn3))->click();
    static_cast<QAbstractButton*>(controls.widget(BtnRead))->click();
    static_cast<QAbstractButton*>(controls.widget(CheckWindowRange))->click();
    // The builder alone adds just the About entry. The language entries come from
    // LanguageMenu::Add, which this test does not call.
    ASSERT_EQ(host.window().menuCommands().size(), 1u);
    EXPECT_EQ(host.window().menuCommands().front()->text(), QStringLiteral("VORN 정보(&A)..."));
    host.window().menuCommands().front()->trigger();
    // The whole list is compared, in order, so a command sent twice, or one sent while the window
    // was being built, fails the test as well.
    EXPECT_EQ(logic.commands, (std::vector<int>{BtnCn3, BtnRead, CheckWindowRange, CmdAbout}));
}

}  // namespace
}  // namespace vorn
