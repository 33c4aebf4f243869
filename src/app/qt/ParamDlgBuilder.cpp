/*
 * Lays out a fixed-size parameter form in which several controls share one place. The helpers each
 * create a child of the window, place it and register it under its id; Build calls them row by row
 * and ties labels to their inputs. Build hides none of the overlapping controls, so the code that
 * reaches them by id has to show the ones it needs and hide the rest.
 */
#include "app/qt/ParamDlgBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <span>

#include "app/ParamDlgIds.h"
#include "config/CompensationItems.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {
namespace {

using namespace param_ids;

// The columns cover 16 to 186 and 214 to 384, which leaves a gap of 28 between them and a margin
// of 16 on both sides of the 400 pixel window.
constexpr int kLeftX = 16;
constexpr int kRightX = 214;
constexpr int kColumnW = 170;
constexpr int kValueY = 30;

// A box's index is the entry's position in its array, and the digit that starts some texts equals
// that index. Reordering entries therefore changes what a selected index stands for.
constexpr std::array<const char*, 3> kSignalTypeItems{"0.TTL A/B", "1.TTL U/D", "2.TTL P/D"};
constexpr std::array<const char*, 4> kHomeMethodItems{"0.Every Z Phase", "1.First Z Phase",
                                                      "2.User Input1 Rise & First Z Phase",
                                                      "3.User Input1 Fall & First Z Phase"};
constexpr std::array<const char*, 2> kDirectionItems{"Reverse", "Do not Reverse"};
constexpr std::array<const char*, 2> kUpdateModeItems{"Update Now", "Update at origin"};

// `name` is what a screen reader reads while the box shows no item.
QComboBox* Combo(QtWindow& window, QtControls& controls, int id, const char* name,
                 std::span<const char* const> items, QRect where) {
    auto* combo = new QComboBox(&window);
    combo->setAccessibleName(QString::fromUtf8(name));
    // The first item added to an empty box becomes the current one, so a filled box starts at
    // index 0.
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setGeometry(where);
    controls.add(id, combo);
    return combo;
}

QLabel* Label(QtWindow& window, QtControls& controls, int id, const char* text, QRect where,
              Qt::Alignment align) {
    auto* label = new QLabel(QString::fromUtf8(text), &window);
    label->setAlignment(align);
    label->setGeometry(where);
    // The window owns the widget as its parent; the registration is what lets other code find it
    // by id.
    controls.add(id, label);
    return label;
}

QLineEdit* Edit(QtWindow& window, QtControls& controls, int id, QRect where) {
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(where);
    controls.add(id, edit);
    return edit;
}

}  // namespace

void ParamDlgBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("Parameter Setup"));
    window.setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

    // Each edit is read under the label above it, whatever the kind writes there.
    QLabel* leftLabel = Label(window, controls, LabelLeft, "", {kLeftX, 10, kColumnW, 16}, centred);
    QLabel* rightLabel =
        Label(window, controls, LabelRight, "", {kRightX, 10, kColumnW, 16}, centred);
    // Fills exactly the gap between the columns: it starts at 16 + 170 = 186 and is 214 - 16 - 170
    // = 28 wide.
    Label(window, controls, LabelSeparator, "",
          {kLeftX + kColumnW, kValueY, kRightX - kLeftX - kColumnW, 24}, centred);
    // By default Qt moves the focus with Tab in the order the widgets were created, so the order
    // of these calls matters as well as their places.
    leftLabel->setBuddy(Edit(window, controls, EditLeft, {kLeftX, kValueY, kColumnW, 24}));
    rightLabel->setBuddy(Edit(window, controls, EditRight, {kRightX, kValueY, kColumnW, 24}));

    // In the places of the edits; the home methods are long, so their box spans both columns.
    Combo(window, controls, ComboSignalType, "Signal type", kSignalTypeItems,
          {kLeftX, kValueY, kColumnW, 24});
    // Its width is 214 + 170 - 16 = 368, from the left column's start to the right one's end, so
    // it also covers the separator and the right column's controls.
    Combo(window, controls, ComboHomeMethod, "Home method", kHomeMethodItems,
          {kLeftX, kValueY, kRightX + kColumnW - kLeftX, 24});
    Combo(window, controls, ComboCompInterp, "Comp. interpolation", CompInterpolationItems,
          {kLeftX, kValueY, kColumnW, 24});
    Combo(window, controls, ComboDirection, "Direction", kDirectionItems,
          {kRightX, kValueY, kColumnW, 24});
    Combo(window, controls, ComboFrequency, "Comp. frequency", CompFrequencyItems,
          {kRightX, kValueY, kColumnW, 24});

    // Lower left: the ratio's division offset and update mode, or the compensation distance.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Label(window, controls, LabelDivisionOffset, "Division offset", {kLeftX, 62, kColumnW, 16},
          left)
        ->setBuddy(Edit(window, controls, EditDivisionOffset, {kLeftX, 78, kColumnW, 24}));
    Combo(window, controls, ComboUpdateMode, "Update mode", kUpdateModeItems,
          {kLeftX, 106, kColumnW, 24});
    // Shares the rows at 62 and 78 with the division offset, so only one of the two pairs can be
    // readable at a time. The update mode's row at 106 is not shared.
    Label(window, controls, LabelDistance, "Comp. Distance", {kLeftX, 62, kColumnW, 16}, left)
        ->setBuddy(Combo(window, controls, ComboDistance, "Comp. Distance", CompDistanceItems,
                         {kLeftX, 78, kColumnW, 24}));

    // The text starts empty, so the label gets a name for a screen reader until a message is
    // written.
    QtControls::NameWhileEmpty(Label(window, controls, Message, "",
                                     {kLeftX, 136, kRightX + kColumnW - kLeftX, 16}, centred),
                               QStringLiteral("Message"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    cancel->setGeometry(200, 160, 84, 28);
    // An auto-default button in a dialog can be pressed by Enter typed in an edit; turning it off
    // on both buttons keeps Enter from cancelling or setting by accident.
    cancel->setAutoDefault(false);
    controls.add(BtnCancel, cancel);
    auto* set = new QPushButton(QStringLiteral("Set Parameter"), &window);
    // Ends at 290 + 94 = 384, flush with the right column.
    set->setGeometry(290, 160, 94, 28);
    set->setAutoDefault(false);
    controls.add(BtnSetParameter, set);
    window.resize(400, 200);
}

}  // namespace vorn
