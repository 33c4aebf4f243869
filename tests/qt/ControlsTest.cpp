#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "RecordingLogic.h"
#include "qt/QtControls.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureButton.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"

namespace vorn {
namespace {

enum : int { Button = 10, Check, Label, Edit, Combo, List, Bar, Pic, PicButton };

void BuildSample(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("Sample"));
    auto put = [&](int id, QWidget* w, QRect where) {
        w->setGeometry(where);
        controls.add(id, w);
    };
    put(Button, new QPushButton(QStringLiteral("Set Config."), &window), {0, 0, 100, 24});
    put(Check, new QCheckBox(QStringLiteral("Window Range"), &window), {0, 30, 160, 20});
    put(Label, new QLabel(QStringLiteral("Signal Type && Direction"), &window), {0, 60, 160, 16});
    put(Edit, new QLineEdit(&window), {0, 80, 100, 22});
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("CN01"), QStringLiteral("CN02"), QStringLiteral("CN03")});
    put(Combo, combo, {0, 110, 100, 24});
    put(List, new QListWidget(&window), {0, 140, 100, 80});
    put(Bar, new QProgressBar(&window), {0, 230, 100, 14});
    put(Pic, new QtPicture(&window), {0, 250, 55, 26});
    put(PicButton, new QtPictureButton(QStringLiteral("CN1"), &window), {0, 280, 85, 124});
    window.resize(200, 420);
}

class ControlsTest : public testing::Test {
  protected:
    test::RecordingLogic logic;
    QtWindowHost host{logic, &BuildSample, nullptr};
    QtControls& c = host.controls();
};

TEST_F(ControlsTest, TextsReadBackAsTheToolWroteThem) {
    c.setText(Button, "User Input1 Rise & First Z phase");
    EXPECT_EQ(c.text(Button), "User Input1 Rise & First Z phase");
    // Shown with a literal ampersand, not as a keyboard mnemonic.
    EXPECT_EQ(static_cast<QPushButton*>(c.widget(Button))->text(),
              QStringLiteral("User Input1 Rise && First Z phase"));
    EXPECT_EQ(c.text(Label), "Signal Type && Direction");
    c.setText(Label, "Downloading parameters...");
    EXPECT_EQ(c.text(Label), "Downloading parameters...");
    c.setText(Edit, "8000");
    EXPECT_EQ(c.text(Edit), "8000");
    c.setText(Check, "Window Range (Enabled)");
    EXPECT_EQ(c.text(Check), "Window Range (Enabled)");
    c.setText(PicButton, "CN1");
    EXPECT_EQ(c.text(PicButton), "CN1");
    c.setTitle("VORN (OS: 010203,IP: 000000)");
    EXPECT_EQ(c.title(), "VORN (OS: 010203,IP: 000000)");
    c.setText(Label, "진행하시겠습니까?");
    EXPECT_EQ(c.text(Label), "진행하시겠습니까?");
    EXPECT_EQ(c.text(999), "");  // unknown controls are ignored
}

TEST_F(ControlsTest, StatesRoundTrip) {
    c.setShown(Button, false);
    EXPECT_FALSE(c.shown(Button));
    c.setShown(Button, true);
    EXPECT_TRUE(c.shown(Button));  // shown, even while the window itself is hidden
    c.setEnabled(Check, false);
    EXPECT_FALSE(c.enabled(Check));
    c.setChecked(Check, true);
    EXPECT_TRUE(c.checked(Check));
    c.setChecked(Button, true);  // not a check box
    EXPECT_FALSE(c.checked(Button));
    c.setSelected(Combo, 2);
    EXPECT_EQ(c.selected(Combo), 2);
    EXPECT_EQ(c.text(Combo), "CN03");
    c.setSelected(Combo, 7);
    EXPECT_EQ(c.selected(Combo), -1);
    c.setSelected(Combo, -1);
    EXPECT_EQ(c.selected(Combo), -1);
    c.place(Pic, {20, 100, 55, 26});
    EXPECT_EQ(c.placement(Pic), (Rect{20, 100, 55, 26}));
    c.setPicture(Pic, "set1/cn3_on");
    EXPECT_EQ(c.picture(Pic), "set1/cn3_on");
    c.setButtonPictures(PicButton, "set0/btn_cn1_normal", "set0/btn_cn1_pressed");
    EXPECT_EQ(c.picture(PicButton), "set0/btn_cn1_normal");
    EXPECT_EQ(static_cast<QtPictureButton*>(c.widget(PicButton))->pressedPicture(),
              "set0/btn_cn1_pressed");
}

TEST_F(ControlsTest, LinesOfListsAndCombos) {
    for (const char* line : {"-1", "0xffffffff", "OS : 010203"}) c.addLine(List, line);
    EXPECT_EQ(c.lineCount(List), 3);
    EXPECT_EQ(c.line(List, 1), "0xffffffff");
    c.deleteLine(List, 0);
    c.deleteLine(List, 5);  // out of range: nothing
    EXPECT_EQ(c.lineCount(List), 2);
    EXPECT_EQ(c.line(List, 0), "0xffffffff");
    EXPECT_EQ(c.line(List, 9), "");
    c.addLine(Combo, "CN04");
    EXPECT_EQ(c.lineCount(Combo), 4);
    EXPECT_EQ(c.line(Combo, 3), "CN04");
    c.deleteLine(Combo, 0);
    EXPECT_EQ(c.line(Combo, 0), "CN02");
    while (c.lineCount(List) > 0) c.deleteLine(List, c.lineCount(List) - 1);
    EXPECT_EQ(c.lineCount(List), 0);
}

TEST_F(ControlsTest, LineTextChangesInPlaceAndKeepsTheSelection) {
    c.setSelected(Combo, 1);
    c.setLineText(Combo, 1, "CN02  (present)");
    c.setLineText(Combo, 0, "CN01  (present)");
    c.setLineText(Combo, 3, "CN04");  // out of range: nothing
    EXPECT_EQ(c.lineCount(Combo), 3);
    EXPECT_EQ(c.selected(Combo), 1);
    EXPECT_EQ(c.text(Combo), "CN02  (present)");
    EXPECT_EQ(c.line(Combo, 0), "CN01  (present)");
    // A line longer than the open list was wide widens it.
    auto* combo = static_cast<QComboBox*>(c.widget(Combo));
    const QString longLine = QStringLiteral(
        "COM005  /dev/ttyUSB0  (present)  "
        "usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0");
    c.setLineText(Combo, 2, longLine.toStdString());
    EXPECT_GT(combo->view()->minimumWidth(),
              combo->view()->fontMetrics().horizontalAdvance(longLine));
    for (const char* line : {"-1", "0"}) c.addLine(List, line);
    c.setLineText(List, 1, "1");
    c.setLineText(List, -1, "x");
    EXPECT_EQ(c.line(List, 0), "-1");
    EXPECT_EQ(c.line(List, 1), "1");
}

// A list follows its newest line only while it shows its last, as a terminal does; scrolled
// back, it keeps the lines it shows, also as the oldest go (the frame log drops its oldest as
// new ones come, 40 a second). Lines come and go in batches, as the frame log's timer makes them,
// and the view lays itself out between them.
TEST_F(ControlsTest, AListFollowsItsNewestLineOnlyWhileItShowsItsLast) {
    host.window().show();
    auto* list = static_cast<QListWidget*>(c.widget(List));
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QScrollBar* bar = list->verticalScrollBar();
    int next = 0;
    const auto batch = [&](int added, int dropped) {
        for (int i = 0; i < added; ++i) c.addLine(List, "line " + std::to_string(next++));
        for (int i = 0; i < dropped; ++i) c.deleteLine(List, 0);
        QCoreApplication::processEvents();
    };
    const auto top = [&] { return c.line(List, bar->value()); };

    batch(30, 0);
    ASSERT_GT(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(c.line(List, c.lineCount(List) - 1), "line 29");
    batch(5, 5);
    EXPECT_EQ(bar->value(), bar->maximum());  // following, also as the oldest go

    bar->setValue(8);
    const std::string shown = top();
    batch(6, 0);
    EXPECT_EQ(top(), shown);
    EXPECT_LT(bar->value(), bar->maximum());
    batch(4, 4);
    EXPECT_EQ(top(), shown);
    batch(0, 3);
    EXPECT_EQ(top(), shown);
    EXPECT_EQ(bar->value(), 1);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    batch(3, 3);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(c.line(List, c.lineCount(List) - 1), "line " + std::to_string(next - 1));
}

TEST_F(ControlsTest, ProgressStaysInsideItsRange) {
    c.setRange(Bar, 0, 2048);
    c.setProgress(Bar, 1024);
    EXPECT_EQ(c.progress(Bar), 1024);
    c.setProgress(Bar, 5000);
    EXPECT_EQ(c.progress(Bar), 2048);
    c.setProgress(Bar, -3);
    EXPECT_EQ(c.progress(Bar), 0);
}

QString AccessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST_F(ControlsTest, ALabelNamedWhileEmptyIsReadAsItsTextWheneverItShowsOne) {
    QtControls::NameWhileEmpty(c.widget(Label), QStringLiteral("Transfer status"));
    EXPECT_EQ(AccessibleName(c.widget(Label)), QStringLiteral("Signal Type & Direction"));
    c.setText(Label, "");
    EXPECT_EQ(AccessibleName(c.widget(Label)), QStringLiteral("Transfer status"));
    c.setText(Label, "Downloading table...");
    EXPECT_EQ(AccessibleName(c.widget(Label)), QStringLiteral("Downloading table..."));
    c.setText(Label, "");
    EXPECT_EQ(AccessibleName(c.widget(Label)), QStringLiteral("Transfer status"));
    // Other kinds of control keep what they had.
    QtControls::NameWhileEmpty(c.widget(Edit), QStringLiteral("Address"));
    EXPECT_EQ(AccessibleName(c.widget(Edit)), QString());
}

TEST_F(ControlsTest, LongTooltipsAreWrappedToTheToolsWidth) {
    const std::string tip =
        "Cannot open /dev/ttyUSB0: permission denied. Join the dialout group (sudo usermod -aG "
        "dialout $USER), log in again and press Connect.";
    c.setTooltip(Pic, tip);
    const QString shown = c.widget(Pic)->toolTip();
    EXPECT_GT(shown.count(QLatin1Char('\n')), 0);
    const QFontMetrics metrics(c.widget(Pic)->font());
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        EXPECT_LE(metrics.horizontalAdvance(line), QtControls::TooltipWidth) << line.toStdString();
    }
    EXPECT_EQ(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(), tip);
    c.setTooltip(Button, "CN1 Setting");
    EXPECT_EQ(c.widget(Button)->toolTip(), QStringLiteral("CN1 Setting"));
}

TEST_F(ControlsTest, OnlyOperatorActionsBecomeCommands) {
    c.setChecked(Check, true);
    c.setSelected(Combo, 1);
    EXPECT_TRUE(logic.commands.empty());
    QTest::mouseClick(c.widget(Check), Qt::LeftButton);
    QTest::mouseClick(c.widget(Button), Qt::LeftButton);
    QTest::mouseClick(c.widget(PicButton), Qt::LeftButton);
    auto* combo = static_cast<QComboBox*>(c.widget(Combo));
    emit combo->activated(2);
    EXPECT_EQ(logic.commands, (std::vector<int>{Check, Button, PicButton, Combo}));
    EXPECT_FALSE(c.checked(Check));  // the automatic check box toggled itself
}

TEST_F(ControlsTest, WindowRectIsThePositionAndTheClientSize) {
    c.setWindowRect({0, 0, 222, 565});
    c.showWindow(true);
    EXPECT_TRUE(c.windowShown());
    EXPECT_EQ(c.windowRect(), (Rect{0, 0, 222, 565}));
    c.setWindowRect({c.windowRect().left, c.windowRect().top, 580, 565});
    EXPECT_EQ(c.windowRect().width, 580);
    EXPECT_EQ(host.window().width(), 580);
    c.showWindow(false);
    EXPECT_FALSE(c.windowShown());
}

// Counts the paint events one widget receives.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The sample window shown and painted, with nothing left to paint.
class RepaintTest : public ControlsTest {
  protected:
    void SetUp() override {
        host.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window()));
        Settle();
    }
    // Delivers the update requests that are due, and with them the paint events.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

struct RepaintCase {
    const char* name;
    int id;
    void (*set)(QtControls& c, int id, const std::string& value);
    const char* value;
    const char* other;
};

void SetText(QtControls& c, int id, const std::string& value) {
    c.setText(id, value);
}
void SetPicture(QtControls& c, int id, const std::string& value) {
    c.setPicture(id, value);
}

class UnchangedValue : public RepaintTest, public testing::WithParamInterface<RepaintCase> {};

// The monitor writes its counts and the timer cycle the link indicator on every tick: what
// changes nothing must not cost a repaint, and what changes must still show.
TEST_P(UnchangedValue, PaintsNothingAndAnotherValuePaintsTheControl) {
    const RepaintCase& p = GetParam();
    p.set(c, p.id, p.value);
    Settle();
    PaintCount paints(c.widget(p.id));
    p.set(c, p.id, p.value);
    Settle();
    EXPECT_EQ(paints.count, 0);
    p.set(c, p.id, p.other);
    Settle();
    EXPECT_GT(paints.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, UnchangedValue,
    testing::Values(RepaintCase{"Label", Label, &SetText, "-12345", "-12346"},
                    RepaintCase{"Picture", Pic, &SetPicture, "set0/link_on_0", "set0/link_on_1"},
                    RepaintCase{"PictureButton", PicButton, &SetPicture, "set0/btn_cn1_normal",
                                "set0/btn_cn2_normal"}),
    [](const testing::TestParamInfo<RepaintCase>& r) { return std::string(r.param.name); });

// The panel writes an edit field again when the unit echoes a register: the operator's cursor
// stays where it is.
TEST_F(RepaintTest, TheSameTextAgainLeavesAnEditAndItsCursorAlone) {
    auto* edit = static_cast<QLineEdit*>(c.widget(Edit));
    c.setText(Edit, "8000");
    edit->setCursorPosition(1);
    Settle();
    PaintCount paints(edit);
    c.setText(Edit, "8000");
    Settle();
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(paints.count, 0);
}

TEST_F(RepaintTest, APictureWithNothingUnderItRepaintsAloneOtherwiseWithWhatLiesBeneath) {
    PaintCount window(&host.window());
    PaintCount list(c.widget(List));
    c.setPicture(Pic, "set0/link_on_0");
    Settle();
    EXPECT_EQ(window.count, 0);

    // Over the list, built before it: the list shows through the picture's transparent corners.
    c.place(Pic, {0, 150, 55, 26});
    Settle();
    list.count = 0;
    c.setPicture(Pic, "set0/link_on_1");
    Settle();
    EXPECT_GT(list.count, 0);
}

TEST_F(RepaintTest, AControlPlacedUnderAPictureLaterIsRepaintedWithIt) {
    c.setPicture(Pic, "set0/link_on_0");
    Settle();
    PaintCount list(c.widget(List));
    c.place(List, {0, 240, 100, 80});
    Settle();
    list.count = 0;
    c.setPicture(Pic, "set0/link_on_1");
    Settle();
    EXPECT_GT(list.count, 0);

    // Moved away again, the picture repaints alone.
    c.place(List, {0, 140, 100, 80});
    Settle();
    PaintCount window(&host.window());
    list.count = 0;
    c.setPicture(Pic, "set0/link_on_0");
    Settle();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(window.count, 0);
}

// Keys reach the logic first, whichever widget has them.
class KeyTest : public ControlsTest {
  protected:
    void SetUp() override {
        host.window().show();
        c.widget(Edit)->setFocus();
    }
    void press(int id, Qt::Key key) { QTest::keyClick(c.widget(id), key); }
};

TEST_F(KeyTest, SwallowedEnterStopsAtTheLogic) {
    logic.swallow = {Key::Enter};
    bool returned = false;
    QObject::connect(static_cast<QLineEdit*>(c.widget(Edit)), &QLineEdit::returnPressed,
                     [&] { returned = true; });
    press(Edit, Qt::Key_Return);
    EXPECT_EQ(logic.keys, (std::vector<Key>{Key::Enter}));
    EXPECT_TRUE(logic.commands.empty());
    EXPECT_FALSE(returned);
}

TEST_F(KeyTest, UnswallowedEscCancelsAndEnterConfirms) {
    logic.cancelEnds = false;
    press(Edit, Qt::Key_Escape);
    press(Button, Qt::Key_Enter);
    EXPECT_EQ(logic.commands, (std::vector<int>{kIdCancel, kIdOk}));
    EXPECT_TRUE(host.window().isVisible());  // only the logic ends its window
}

TEST_F(KeyTest, SwallowedEscDoesNothing) {
    logic.swallow = {Key::Escape};
    press(Edit, Qt::Key_Escape);
    EXPECT_EQ(logic.keys, (std::vector<Key>{Key::Escape}));
    EXPECT_TRUE(logic.commands.empty());
    EXPECT_TRUE(host.window().isVisible());
}

TEST_F(KeyTest, EveryKeyDownIsSeenOnceEvenWhenParentsAreOfferedIt) {
    // A push button ignores letters, so Qt offers them to the window too: one key-down still.
    press(Button, Qt::Key_O);
    QTest::keyClick(c.widget(Button), Qt::Key_S, Qt::ControlModifier);
    press(Edit, Qt::Key_F1);
    press(Edit, Qt::Key_X);
    EXPECT_EQ(logic.keys, (std::vector<Key>{Key::O, Key::Control, Key::S, Key::F1, Key::Other}));
}

// Qt makes each key event on the stack, so the next key-down often comes at the address of the
// last: it is a key-down of its own, also on the same widget, also an Enter after a letter.
TEST_F(KeyTest, AKeyDownAtTheLastOnesAddressIsANewOne) {
    logic.cancelEnds = false;
    for (int i = 0; i < 3; ++i) press(Edit, Qt::Key_X);
    press(Edit, Qt::Key_Return);
    press(Edit, Qt::Key_Return);
    press(Button, Qt::Key_O);
    press(Button, Qt::Key_O);
    EXPECT_EQ(logic.keys, (std::vector<Key>{Key::Other, Key::Other, Key::Other, Key::Enter,
                                            Key::Enter, Key::O, Key::O}));
    EXPECT_EQ(logic.commands, (std::vector<int>{kIdOk, kIdOk}));
}

// The filter watches the window's widgets, not the application: a widget added after the window
// was built has its keys seen too.
TEST_F(KeyTest, AWidgetAddedLaterHasItsKeysSeen) {
    auto* later = new QLineEdit(&host.window());
    later->show();
    later->setFocus();
    QTest::keyClick(later, Qt::Key_F1);
    EXPECT_EQ(logic.keys, (std::vector<Key>{Key::F1}));
}

TEST_F(KeyTest, TheCloseBoxIsTheCancelCommand) {
    logic.cancelEnds = false;
    host.window().close();
    EXPECT_EQ(logic.commands, (std::vector<int>{kIdCancel}));
    EXPECT_TRUE(host.window().isVisible());
    logic.cancelEnds = true;
    host.window().close();
    EXPECT_FALSE(host.window().isVisible());
}

TEST(QtKeyFilterTest, MapsTheKeysTheToolLooksAt) {
    const std::pair<int, Key> table[] = {
        {Qt::Key_Return, Key::Enter},
        {Qt::Key_Enter, Key::Enter},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_F1, Key::F1},
        {Qt::Key_Control, Key::Control},
        {Qt::Key_C, Key::C},
        {Qt::Key_H, Key::H},
        {Qt::Key_O, Key::O},
        {Qt::Key_S, Key::S},
        {Qt::Key_A, Key::Other},
        {Qt::Key_F2, Key::Other},
    };
    for (const auto& [qtKey, key] : table) EXPECT_EQ(QtKeyFilter::MapKey(qtKey), key) << qtKey;
}

TEST(QtWindowSystemTest, ModalRunsReturnTheEndResultAndModelessWindowsStartHidden) {
    QtWindowSystem windows;
    windows.setBuilder(WindowTemplate::ParameterSetup, &BuildSample);
    windows.setBuilder(WindowTemplate::Monitor, &BuildSample);

    test::RecordingLogic dialog;
    dialog.onCommand = [](int id, IControls& controls) {
        if (id == Button) controls.endDialog(1);
    };
    windows.setModalObserver([](QtWindowHost& host) {
        QTimer::singleShot(0, &host.window(), [&host] {
            static_cast<QPushButton*>(host.controls().widget(Button))->click();
        });
    });
    EXPECT_EQ(windows.runModal(dialog, WindowTemplate::ParameterSetup), 1);
    EXPECT_EQ(dialog.initCalls, 1);

    // A kind the dialog does not know ends it inside its initialisation: no run at all.
    test::RecordingLogic refused;
    refused.onInit = [](IControls& controls) { controls.endDialog(2); };
    windows.setModalObserver([](QtWindowHost&) { FAIL() << "a run after the window ended"; });
    EXPECT_EQ(windows.runModal(refused, WindowTemplate::ParameterSetup), 2);

    test::RecordingLogic monitor;
    windows.createModeless(monitor, WindowTemplate::Monitor);
    ASSERT_NE(windows.modeless(WindowTemplate::Monitor), nullptr);
    EXPECT_FALSE(monitor.controls().windowShown());
    EXPECT_EQ(monitor.initCalls, 1);
    monitor.controls().showWindow(true);
    EXPECT_TRUE(monitor.controls().windowShown());
    monitor.controls().endDialog(0);  // a modeless window just closes
    EXPECT_FALSE(monitor.controls().windowShown());
    EXPECT_EQ(windows.modeless(WindowTemplate::About), nullptr);
}

}  // namespace
}  // namespace vorn
