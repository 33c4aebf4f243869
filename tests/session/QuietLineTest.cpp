#include <gtest/gtest.h>

#include <chrono>

#include "session/QuietLine.h"

// The connect's frames go out once the line has been quiet for 100 ms, or after 2.2 s of a line
// that never falls quiet; once.
namespace vorn {
namespace {

using namespace std::chrono_literals;
using Clock = QuietLine::Clock;

TEST(QuietLine, WaitsForAQuietSpanAfterTheLastByte) {
    const Clock::time_point t0{1h};
    QuietLine line;
    EXPECT_FALSE(line.Ready(t0, 0)) << "not opened";
    line.Opened(t0, 10);
    EXPECT_FALSE(line.Ready(t0 + 99ms, 10));
    EXPECT_FALSE(line.Ready(t0 + 150ms, 30)) << "bytes came";
    EXPECT_FALSE(line.Ready(t0 + 249ms, 30));
    EXPECT_TRUE(line.Ready(t0 + 250ms, 30));
    EXPECT_FALSE(line.Waiting());
    EXPECT_FALSE(line.Ready(t0 + 400ms, 30)) << "once";
}

TEST(QuietLine, ALineThatNeverFallsQuietIsGivenUpOn) {
    const Clock::time_point t0{1h};
    QuietLine line;
    line.Opened(t0, 0);
    std::uint64_t received = 0;
    int ready = 0;
    for (auto t = 50ms; t <= 2300ms; t += 50ms) {
        received += 20;
        if (line.Ready(t0 + t, received)) {
            ++ready;
            EXPECT_GE(t, QuietLine::GiveUpAfter);
        }
    }
    EXPECT_EQ(ready, 1);
}

TEST(QuietLine, ACancelledWaitNeverGetsReady) {
    QuietLine line;
    line.Opened(Clock::time_point{}, 0);
    line.Cancel();
    EXPECT_FALSE(line.Ready(Clock::time_point{10s}, 0));
}

}  // namespace
}  // namespace vorn
