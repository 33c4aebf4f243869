/*
 * Drives a Transfer by hand through its life: a Begin call, slices and progress reports, then End
 * and Release, with State() read in between. The reload request and the two kinds of timeout are
 * checked on the same object. No test sleeps, since waiting is played by repeated Tick calls.
 */
#include <gtest/gtest.h>

#include "protocol/PollCycle.h"
#include "session/Transfer.h"

// The one transfer: its state from start to end, and its timeout counted on the ticks it is
// handed.
namespace vorn {
namespace {

constexpr int kPoll = PollCycle::PollTimer;
constexpr int kMonitor = PollCycle::MonitorTimer;
constexpr int kTransferTimer = PollCycle::TransferTimer;

TEST(Transfer, ATableDownloadRunsThroughBothHalvesAndStaysBusyUntilReleased) {
    Transfer transfer;
    transfer.BeginBlockWrite(TransferKind::FirstTableHalf, false);
    EXPECT_TRUE(transfer.State().busy);
    EXPECT_TRUE(transfer.State().transferRunning);
    EXPECT_TRUE(transfer.SliceSent(64));
    EXPECT_FALSE(transfer.SliceSent(0)) << "nothing handed over: the bar stays";
    EXPECT_EQ(transfer.State().bytesSent, 64);

    EXPECT_EQ(transfer.ProgressReport(512), ProgressStep::ShowCount);
    EXPECT_EQ(transfer.ProgressReport(0xFFFF), ProgressStep::SendSecondHalf);
    // Besides clearing the byte count, this changes what the next 0xFFFF means: the same report
    // that asked for the second half now finishes the transfer.
    transfer.BeginSecondHalf();
    EXPECT_EQ(transfer.State().bytesSent, 0);
    EXPECT_EQ(transfer.ProgressReport(0xFFFF), ProgressStep::FinishTransfer);

    transfer.End();
    EXPECT_FALSE(transfer.State().transferRunning);
    EXPECT_EQ(transfer.State().transferKind, TransferKind::None);
    EXPECT_TRUE(transfer.State().busy) << "until the box that says how it ended has closed";
    EXPECT_FALSE(transfer.SliceSent(10));
    transfer.Release();
    EXPECT_FALSE(transfer.State().busy);
    // End has set the kind back to None, so a final report that comes late starts nothing.
    EXPECT_EQ(transfer.ProgressReport(0xFFFF), ProgressStep::Nothing);
}

TEST(Transfer, AStoreCountsOnFromTheBytesSentAndAParameterDownloadIsReloadedOnce) {
    Transfer transfer;
    // Bytes are counted even before a transfer begins, and BeginStore keeps them, where
    // BeginSecondHalf starts again from 0.
    transfer.SliceSent(30);
    transfer.BeginStore();
    EXPECT_EQ(transfer.State().bytesSent, 30);
    EXPECT_FALSE(transfer.TakeReload());
    transfer.End();
    transfer.Release();

    transfer.BeginBlockWrite(TransferKind::LastBlock, true);
    transfer.End();
    // The reload asked for by the second argument of BeginBlockWrite outlives End. Taking it
    // clears it, so the second call returns false.
    EXPECT_TRUE(transfer.TakeReload());
    EXPECT_FALSE(transfer.TakeReload());
}

// Ten seconds once the line fell idle, on transfer-timer ticks; on poll ticks while the transfer
// timer is stopped; never on the monitor timer's.
TEST(Transfer, TheTimeoutCountsTheTicksItIsHanded) {
    struct Case {
        int timer;
        bool transferTimerRunning;
        int ticksToTimeout;  // 0: never
    };
    // The first idle tick only starts the wait. Ten seconds are then 100 more ticks of 100 ms on
    // the transfer timer or 200 of 50 ms on the poll timer, hence 101 and 201.
    for (const Case& c : {Case{kTransferTimer, true, 101}, Case{kPoll, false, 201},
                          Case{kPoll, true, 0}, Case{kMonitor, false, 0}}) {
        Transfer transfer;
        transfer.BeginBlockWrite(TransferKind::LastBlock, true);
        int overdueAt = 0;
        // The loop stops at the first overdue tick, so overdueAt holds that tick. The bound of 400
        // is well past 201, which gives a case expecting 0 enough ticks to prove it.
        for (int tick = 1; tick <= 400 && overdueAt == 0; ++tick) {
            if (transfer.Tick(c.timer, c.transferTimerRunning, true) ==
                Transfer::Overdue::Transfer) {
                overdueAt = tick;
            }
        }
        EXPECT_EQ(overdueAt, c.ticksToTimeout) << "timer " << c.timer;
        if (overdueAt != 0) {
            EXPECT_FALSE(transfer.TakeReload()) << "nothing landed to reload";
        }
    }
}

TEST(Transfer, ATableMemoryReadTimesOutOnItsOwnAndNotOnceItsBlockCame) {
    Transfer transfer;
    transfer.BeginTableMemoryRead();
    EXPECT_TRUE(transfer.State().tableMemorySaveMode);
    for (int tick = 0; tick < 100; ++tick) {
        ASSERT_EQ(transfer.Tick(kTransferTimer, true, true), Transfer::Overdue::Nothing);
    }
    EXPECT_EQ(transfer.Tick(kTransferTimer, true, true), Transfer::Overdue::TableMemoryRead);

    // The second read begins with no EndTableMemoryRead after the timeout. Once its block has
    // arrived, 300 ticks, about three times the wait, report nothing.
    transfer.BeginTableMemoryRead();
    transfer.TableMemoryArrived();
    for (int tick = 0; tick < 300; ++tick) {
        ASSERT_EQ(transfer.Tick(kTransferTimer, true, true), Transfer::Overdue::Nothing);
    }
    transfer.EndTableMemoryRead();
    EXPECT_FALSE(transfer.State().tableMemorySaveMode);
}

}  // namespace
}  // namespace vorn
