/*
 * Checks the monitor window as the main window opens and feeds it. Position reports reach its
 * texts on ticks of the main window's timer 50, which also raise a keep-alive count that the
 * monitor's own timer lowers. Commands and keys go straight to the monitor's logic, and the count
 * clears they cause are seen on the port after ticks of timer 0.
 */
#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "app/MonitorIds.h"

namespace vorn::test {
namespace {

using namespace monitor_ids;

class MonitorTest : public MainWindowHarness {};

TEST_F(MonitorTest, ShowsBesideTheMainWindowAndFormatsTheCounts) {
    StartLoaded(4);
    // The main window's right edge is at 10 + 440 = 450, so the monitor, expected at 430 with the
    // same top, overlaps it by 20.
    main.setWindowRect({10, 30, 440, 565});
    press(main_ids::BtnMonitor);
    EXPECT_TRUE(monitor().windowShown());
    // The counts keep their 317 x 337; the position plot takes the rest of the width.
    EXPECT_EQ(monitor().windowRect(), (Rect{430, 30, 900, 337}));
    EXPECT_EQ(window->Monitor().KeepAlive(), 10);

    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
    // The -17 expected in TextCompX equals CN1 less CN3: -5 - 12.
    feedPositionReport({-5, 77, 12, -2147483647 - 1});
    tick(50);
    EXPECT_EQ(monitor().text(TextCn1), "-5");
    EXPECT_EQ(monitor().text(TextCn2), "N/A");  // resolution unit
    EXPECT_EQ(monitor().text(TextCn3), "12");
    EXPECT_EQ(monitor().text(TextCn4), "-2147483648");
    EXPECT_EQ(monitor().text(TextCompX), "-17");
    EXPECT_EQ(window->Monitor().KeepAlive(), 11);
}

TEST_F(MonitorTest, KeepAliveRunsOutOnlyWhileTheMonitorTimerStands) {
    StartLoaded();
    press(main_ids::BtnMonitor);
    // A tick of timer 50 adds one to the count and a monitor tick takes one off: 10 + 5 - 16 = -1.
    ticks(50, 5);
    for (int i = 0; i < 16; ++i) monitorTick();
    EXPECT_EQ(window->Monitor().KeepAlive(), -1);
    feedPositionReport({8, 0, 0, 0});
    tick(50);  // refreshes, which lifts the count back to 0
    EXPECT_EQ(monitor().text(TextCn1), "8");
    for (int i = 0; i < 3; ++i) monitorTick();
    tick(50);  // the refresh leaves it at -2, still below 0: monitoring stops
    // Monitoring has stopped, so this report does not reach the text, which stays at 8. It is not
    // lost: after MTR one tick shows 9 with no new report.
    feedPositionReport({9, 0, 0, 0});
    ticks(50, 2);
    EXPECT_EQ(monitor().text(TextCn1), "8");

    press(main_ids::BtnMonitor);  // MTR again resumes and resets the count
    EXPECT_EQ(window->Monitor().KeepAlive(), 10);
    tick(50);
    EXPECT_EQ(monitor().text(TextCn1), "9");
}

TEST_F(MonitorTest, ClearPositionClearsCountsAndCloseOnlyHides) {
    StartLoaded();
    press(main_ids::BtnMonitor);
    windows.modeless(WindowTemplate::Monitor)->logic->OnCommand(BtnClearPosition);
    EXPECT_EQ(dialogs.boxes().size(), 1u);  // no question, only the earlier load box
    // The button only queues the two writes; they leave on this tick.
    tick(0);
    EXPECT_EQ(written(), Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)}));

    windows.modeless(WindowTemplate::Monitor)->logic->OnCommand(BtnClose);
    EXPECT_FALSE(monitor().windowShown());
}

TEST_F(MonitorTest, KeysSwallowEnterAndEscAndLatchCtrlForC) {
    StartLoaded();
    IWindowLogic& logic = *windows.modeless(WindowTemplate::Monitor)->logic;
    EXPECT_TRUE(logic.PreTranslateKeyDown(Key::Enter));
    EXPECT_TRUE(logic.PreTranslateKeyDown(Key::Escape));

    // Another key between Ctrl and C disarms the latch, so no question appears.
    logic.PreTranslateKeyDown(Key::Control);
    logic.PreTranslateKeyDown(Key::Other);
    logic.PreTranslateKeyDown(Key::C);
    EXPECT_EQ(dialogs.boxes().size(), 1u);

    // The answer must be scripted before the key, as the box is shown and answered within the
    // call. C is passed on, returning false, even when it asks, unlike Enter and Esc.
    dialogs.answer(BoxAnswer::No);
    logic.PreTranslateKeyDown(Key::Control);
    EXPECT_FALSE(logic.PreTranslateKeyDown(Key::C));
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[1].text, "Clear counts?");
    EXPECT_EQ(dialogs.boxes()[1].buttons, BoxButtons::YesNo);
    logic.PreTranslateKeyDown(Key::C);  // disarmed after the answer
    EXPECT_EQ(dialogs.boxes().size(), 2u);
    tick(0);
    EXPECT_TRUE(written().empty());

    logic.PreTranslateKeyDown(Key::Control);
    logic.PreTranslateKeyDown(Key::C);  // answered Yes
    tick(0);                            // behind the poll the first tick queued
    EXPECT_EQ(written(),
              Concat({Frame(cmd::IdlePoll), WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)}));
}

}  // namespace
}  // namespace vorn::test
