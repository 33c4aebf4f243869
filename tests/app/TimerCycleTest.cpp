#include <algorithm>

#include "MainWindowHarness.h"
#include "app/MainWindowIds.h"
#include "protocol/PollCycle.h"

namespace vorn::test {
namespace {

using namespace main_ids;

class TimerCycleTest : public MainWindowHarness {};

TEST_F(TimerCycleTest, CutsOneFramePerTick) {
    StartLoaded();
    feedPositionReport({11, 0, 0, 0});
    feedPositionReport({22, 0, 0, 0});

    // Both reports are already waiting, yet the first tick must stop after one, so 11 is seen
    // before 22 replaces it.
    tick(50);
    EXPECT_EQ(window->Model().connector(1).positionCount, 11);
    tick(50);
    EXPECT_EQ(window->Model().connector(1).positionCount, 22);
}

TEST_F(TimerCycleTest, PositionReportStoresMaskedOnFlagsButLeavesStatePictures) {
    StartLoaded();
    // Each connector keeps only its own bits of the flag word: 0x100 reaches connector 2, while 1
    // and 3 store 0. The picture follows the ConnectorFlags register, not the report, so it stays
    // off until that answer is cut.
    feedPositionReport({0, 0, 0, 0}, 0x100);
    tick(50);
    const ChannelModel& model = window->Model();
    EXPECT_EQ(model.connector(1).onFlag, 0);
    EXPECT_EQ(model.connector(2).onFlag, 0x100);
    EXPECT_EQ(model.connector(3).onFlag, 0);
    EXPECT_EQ(main.picture(PicStateCn2), "set0/cn2_off");

    askRegister(addr::ConnectorFlags);
    feedRegister(addr::ConnectorFlags, 0x00000100);
    tick(50);
    EXPECT_EQ(main.picture(PicStateCn2), "set0/cn2_on");
    EXPECT_EQ(main.picture(PicStateCn1), "set0/cn1_off");
}

TEST_F(TimerCycleTest, NoIdlePollWhileQueuedBytesWait) {
    StartLoaded();
    port.holdPacer(true);  // a slice is still going out
    press(BtnCountClear);
    ticks(0, 3);
    EXPECT_TRUE(written().empty());

    port.holdPacer(false);
    tick(0);  // the count clear leaves; the ring is empty afterwards, so a poll is queued
    // One press queues two register writes, and both leave in the same tick.
    const Bytes clear = Concat({WriteFrame(0x80FC, 0), WriteFrame(0x80F8, 0)});
    EXPECT_EQ(written(), clear);
    tick(0);
    EXPECT_EQ(written(), Concat({clear, Frame(cmd::IdlePoll)}));
}

TEST_F(TimerCycleTest, IdlePollOnlyOnThePollTimer) {
    StartLoaded();
    ticks(50, 3);
    EXPECT_TRUE(written().empty());
    tick(0);  // queues the poll
    tick(0);  // sends it and queues the next
    // The second poll is still queued here, so exactly one frame has been written.
    EXPECT_EQ(written(), Frame(cmd::IdlePoll));
}

TEST_F(TimerCycleTest, WatchdogRunsOutMidReadAfter51TransferTicks) {
    Start();
    main.setWindowRect({100, 40, 440, 565});
    // The watchdog fires on the tick that finds it already at zero: 50 ticks use up the count and
    // the 51st breaks the link.
    ticks(500, 50);
    EXPECT_TRUE(window->Connected());
    tick(500);
    EXPECT_FALSE(window->Connected());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(main.windowRect(), (Rect{100, 40, 222, 565}));
    // The transfer timer keeps running until the next connect; nothing is cut meanwhile.
    EXPECT_TRUE(timers.isRunning(500));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(TimerCycleTest, PositionReportsKeepTheLinkAlive) {
    StartLoaded();
    ticks(50, 25);
    feedPositionReport({1, 2, 3, 4});
    tick(50);  // cut: watchdog 30, then this tick counts one
    // 29 counts are left. These ticks bring them to 0 with the link still up, and the next one
    // breaks it.
    ticks(50, 29);
    EXPECT_TRUE(window->Connected());
    tick(50);
    EXPECT_FALSE(window->Connected());
}

TEST_F(TimerCycleTest, TicksWhileASliceIsGoingOutDoNotRunTheWatchdogDown) {
    StartLoaded();
    feedPositionReport({1, 2, 3, 4});
    tick(50);  // watchdog 30, then this tick counts one
    // Three count clears: 42 bytes, most of half a second on the line. The ticks meanwhile would
    // not have come while a blocking writer paced them out, and the next poll waits behind them.
    press(BtnCountClear);
    press(BtnCountClear);
    press(BtnCountClear);
    tick(0);  // the slice starts
    port.holdPacer(true);
    // The 40 held ticks outnumber the 29 counts left, so the link would break in this loop if each
    // one counted. After the release the 29th tick breaks it, where 29 full counts would have
    // lasted until the 30th: the held stretch costs one count in all.
    for (int i = 0; i < 40; ++i) {
        tick(50);
        tick(0);
    }
    EXPECT_TRUE(window->Connected());
    port.holdPacer(false);
    ticks(50, 28);
    EXPECT_TRUE(window->Connected());
    tick(50);
    EXPECT_FALSE(window->Connected());
}

// The cycle flips the indicator's phase on every tick; the screen changes at most every 250 ms
// (five poll ticks), and a lost link shows on the next tick.
TEST_F(TimerCycleTest, LinkIndicatorBlinksInTheCurrentSetAtAHumanRate) {
    StartLoaded(4);
    tick(0);
    const std::string first = main.picture(PicLink);
    std::size_t changes = 0;
    std::string shown = first;
    for (int i = 0; i < 40; ++i) {
        tick(i % 2 == 0 ? 0 : 50);
        if (main.picture(PicLink) != shown) {
            ++changes;
            shown = main.picture(PicLink);
        }
        EXPECT_TRUE(shown == "set1/link_on_0" || shown == "set1/link_on_1") << shown;
    }
    // 20 poll ticks are one second: four changes at most, and it does blink.
    EXPECT_GE(changes, 3u);
    EXPECT_LE(changes, 4u);

    for (int i = 0; i < 40 && window->Connected(); ++i) tick(50);
    ASSERT_FALSE(window->Connected());
    tick(0);
    EXPECT_EQ(main.picture(PicLink).rfind("set1/link_off_", 0), 0u) << main.picture(PicLink);
}

TEST_F(TimerCycleTest, LinkLossLeavesTheMonitorShownAndItsCountsStill) {
    StartLoaded();
    press(BtnMonitor);
    feedPositionReport({5, 0, 0, 0});
    tick(50);
    tick(50);
    EXPECT_EQ(monitor().text(1013), "5");
    // Two ticks have left the watchdog at 28, so 40 more run well past its end.
    ticks(50, 40);
    ASSERT_FALSE(window->Connected());
    feedPositionReport({9, 0, 0, 0});  // nothing arrives on a closed port
    tick(50);
    EXPECT_TRUE(monitor().windowShown());
    EXPECT_EQ(monitor().text(1013), "5");
}

// Progress reports answer a block write or store configuration; outside one they are bytes out of
// step and change nothing, a final one included.
TEST_F(TimerCycleTest, ProgressReportsNoTransferAskedForChangeNothing) {
    StartLoaded();
    const int position = main.progress(Progress);
    const bool label = main.shown(StatusLabel);
    const std::size_t boxes = dialogs.boxes().size();
    for (const Bytes& report :
         {Bytes{rsp::ProgressReport, 0xFF, 0x03}, Bytes{rsp::ProgressReport, 0x00, 0x01},
          Bytes{rsp::ProgressReport, 0xFF, 0xFF}}) {
        feed(report);
        tick(50);
    }
    EXPECT_EQ(main.progress(Progress), position);
    EXPECT_EQ(main.shown(StatusLabel), label);
    EXPECT_EQ(dialogs.boxes().size(), boxes);
    EXPECT_TRUE(timers.isRunning(0));
    EXPECT_FALSE(timers.isRunning(500));
}

struct IdlePollCase {
    const char* name;
    int timerId;
    int taken;
    int transmitCount;
    bool transferRunning;
    bool polls;
};

class IdlePollDecision : public ::testing::TestWithParam<IdlePollCase> {};

TEST_P(IdlePollDecision, OnlyAnIdleLineOnThePollTimerWithoutATransfer) {
    const IdlePollCase c = GetParam();
    EXPECT_EQ(PollCycle::WantsIdlePoll(c.timerId, c.taken, c.transmitCount, c.transferRunning),
              c.polls);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdlePollDecision,
                         ::testing::Values(IdlePollCase{"IdlePollTimer", 0, 0, 0, false, true},
                                           IdlePollCase{"BytesTakenThisTick", 0, 7, 0, false,
                                                        false},
                                           IdlePollCase{"BytesStillQueued", 0, 0, 3, false, false},
                                           IdlePollCase{"TransferRunning", 0, 0, 0, true, false},
                                           IdlePollCase{"MonitorTimer", 50, 0, 0, false, false},
                                           IdlePollCase{"TransferTimer", 500, 0, 0, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PollCycleWatchdog, PausesWhileBusyOrPacingAndNeverFiresDuringATransfer) {
    PollCycle cycle;
    cycle.SetConnected(true);
    cycle.ArmAfterOpen();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(cycle.CountDown(true, false, false, false));
    EXPECT_EQ(cycle.Watchdog(), PollCycle::WatchdogAfterOpen);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(cycle.CountDown(false, true, false, false));
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(cycle.CountDown(false, false, false, true));
    EXPECT_EQ(cycle.Watchdog(), PollCycle::WatchdogAfterOpen);
    // Unlike the flags above, the third one does not stop the count; it only holds back the
    // firing. The count has run out by the end of this loop, so the first call without the flag
    // breaks the link at once.
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(cycle.CountDown(false, false, true, false));
    EXPECT_TRUE(cycle.Connected());
    EXPECT_TRUE(cycle.CountDown(false, false, false, false));
    EXPECT_FALSE(cycle.Connected());
}

}  // namespace
}  // namespace vorn::test
