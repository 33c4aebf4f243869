#include <gtest/gtest.h>

#include <chrono>

#include "session/TransferTimeout.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using Awaited = TransferTimeout::Awaited;

// Time as the test says: milliseconds after an arbitrary start.
TransferTimeout::Clock::time_point At(std::chrono::milliseconds since) {
    return TransferTimeout::Clock::time_point{} + 1h + since;
}

TEST(TransferTimeout, NothingAwaitedNeverRunsOut) {
    TransferTimeout timeout;
    EXPECT_EQ(timeout.Overdue(At(0ms), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(1000s), true), Awaited::Nothing);
}

TEST(TransferTimeout, TheWaitStartsWhenTheBlockHasGoneOut) {
    TransferTimeout timeout;
    timeout.AwaitProgress();
    // A block paces out for well over ten seconds: no time counts meanwhile.
    for (auto t = 0ms; t <= 30s; t += 100ms) {
        ASSERT_EQ(timeout.Overdue(At(t), false), Awaited::Nothing);
    }
    EXPECT_EQ(timeout.Overdue(At(30s), true), Awaited::Nothing);  // the line falls idle
    EXPECT_EQ(timeout.Overdue(At(39999ms), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(40s), true), Awaited::ProgressReports);
    // Reported once: the transfer has ended.
    EXPECT_EQ(timeout.Waiting(), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(60s), true), Awaited::Nothing);
}

TEST(TransferTimeout, EveryProgressReportStartsTheWaitAgain) {
    TransferTimeout timeout;
    timeout.AwaitProgress();
    // A report while the block still goes out starts no wait: twelve seconds later the line is
    // still busy, and nothing is overdue.
    timeout.ProgressReported(At(0ms));
    EXPECT_EQ(timeout.Overdue(At(12s), false), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(13s), true), Awaited::Nothing);  // idle: the wait starts
    timeout.ProgressReported(At(22s));
    timeout.ProgressReported(At(31s));
    EXPECT_EQ(timeout.Overdue(At(40999ms), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(41s), true), Awaited::ProgressReports);
}

TEST(TransferTimeout, TheSecondHalfIsAwaitedAfresh) {
    TransferTimeout timeout;
    timeout.AwaitProgress();
    EXPECT_EQ(timeout.Overdue(At(0ms), true), Awaited::Nothing);
    // The first half's final report at 9 s: the second half goes out for 11 s.
    timeout.AwaitProgress();
    EXPECT_EQ(timeout.Overdue(At(15s), false), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(20s), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(29s), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(30s), true), Awaited::ProgressReports);
}

TEST(TransferTimeout, ATableMemoryReadWaitsTenSecondsForItsBlock) {
    TransferTimeout timeout;
    timeout.AwaitTableMemory();
    EXPECT_EQ(timeout.Overdue(At(0ms), false), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(10ms), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(10009ms), true), Awaited::Nothing);
    EXPECT_EQ(timeout.Overdue(At(10010ms), true), Awaited::TableMemoryBlock);
}

TEST(TransferTimeout, AnAnsweredTransferDoesNotRunOut) {
    TransferTimeout timeout;
    timeout.AwaitTableMemory();
    EXPECT_EQ(timeout.Overdue(At(0ms), true), Awaited::Nothing);
    timeout.Stop();  // the memory block came
    EXPECT_EQ(timeout.Overdue(At(11s), true), Awaited::Nothing);
    timeout.ProgressReported(At(12s));  // a stray report starts nothing
    EXPECT_EQ(timeout.Overdue(At(30s), true), Awaited::Nothing);
}

}  // namespace
}  // namespace vorn
