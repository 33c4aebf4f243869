#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "link/BytePacer.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> Numbered(int n, std::uint8_t first = 1) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// The pacer on a test clock, with a port that writes what it is given and notes when.
struct PacedLine {
    PacedLine() = default;
    PacedLine(const PacedLine&) = delete;
    PacedLine& operator=(const PacedLine&) = delete;

    // Writes the due byte, if any, as the port does: the byte, then Wrote().
    bool WriteIfDue() {
        const auto byte = pacer.DueByte();
        if (!byte) return false;
        written.push_back(*byte);
        at.push_back(clock.now());
        pacer.Wrote();
        return true;
    }

    FakeClock clock;
    BytePacer pacer{clock.source()};
    std::vector<std::uint8_t> written;
    std::vector<Clock::time_point> at;
};

TEST(BytePacer, BytesLeaveInTheOrderHandedOverOneGapApart) {
    PacedLine line;
    const auto first = Numbered(5, 1);
    const auto second = Numbered(4, 50);
    line.pacer.Hand(first);
    ASSERT_TRUE(line.WriteIfDue());
    line.clock.advance(5ms);
    // Handed over while bytes still wait: they go behind them, gap by gap.
    line.pacer.Hand(second);
    while (const auto wait = line.pacer.UntilDue()) {
        line.clock.advance(*wait);
        ASSERT_TRUE(line.WriteIfDue());
    }
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(line.written, expected);
    EXPECT_TRUE(line.pacer.Empty());
    for (std::size_t i = 1; i < line.at.size(); ++i) {
        EXPECT_EQ(line.at[i] - line.at[i - 1], 11ms) << i;
    }
}

TEST(BytePacer, NothingWaitingMeansNoTimerAndNoByte) {
    PacedLine line;
    EXPECT_FALSE(line.pacer.TimerWait());
    EXPECT_FALSE(line.pacer.UntilDue());
    EXPECT_FALSE(line.pacer.DueByte());
    line.pacer.Wrote();  // a stray report changes nothing
    line.pacer.Hand(Numbered(1, 7));
    EXPECT_EQ(line.pacer.TimerWait(), 0ms);
    EXPECT_EQ(line.pacer.DueByte(), 7);
}

TEST(BytePacer, FirstByteAfterALongIdleGoesAtOnce) {
    PacedLine line;
    line.pacer.Hand(Numbered(1));
    ASSERT_TRUE(line.WriteIfDue());
    line.clock.advance(5s);
    line.pacer.Hand(Numbered(3, 9));
    EXPECT_EQ(line.pacer.TimerWait(), 0ms);
    EXPECT_EQ(line.pacer.UntilDue(), Clock::duration::zero());
    ASSERT_TRUE(line.WriteIfDue());
    EXPECT_EQ(line.written.back(), 9);
    // The one after it waits the whole gap again.
    EXPECT_FALSE(line.pacer.DueByte());
    EXPECT_EQ(line.pacer.TimerWait(), 11ms);
}

// Whole milliseconds on the timer, never past the due moment; the last millisecond or less is
// left to zero-length turns.
TEST(BytePacer, TimerWaitsWholeMillisecondsUntilTheGapEndsThenZero) {
    struct Case {
        std::chrono::microseconds sinceLastWrite;
        std::chrono::milliseconds timerWait;
        bool due;
    };
    const Case cases[] = {
        {0us, 11ms, false},    {500us, 10ms, false}, {1000us, 10ms, false}, {8800us, 2ms, false},
        {9500us, 1ms, false},  {9999us, 1ms, false}, {10000us, 0ms, false}, {10600us, 0ms, false},
        {10999us, 0ms, false}, {11000us, 0ms, true}, {11001us, 0ms, true},  {500000us, 0ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceLastWrite.count()) + " us after the last write");
        PacedLine line;
        line.pacer.Hand(Numbered(2));
        ASSERT_TRUE(line.WriteIfDue());
        line.clock.advance(c.sinceLastWrite);
        EXPECT_EQ(line.pacer.TimerWait(), c.timerWait);
        EXPECT_EQ(line.pacer.DueByte().has_value(), c.due);
        const Clock::duration left =
            c.due ? Clock::duration::zero() : Clock::duration(BytePacer::MinGap - c.sinceLastWrite);
        EXPECT_EQ(line.pacer.UntilDue(), left);
    }
}

// However often and whenever the port asks, no byte leaves before its gap is over, and none is
// held back once it is due.
TEST(BytePacer, NeverEarlyAndNeverHeldPastTheAskWhenAskedAtOddMoments) {
    struct Case {
        const char* name;
        // The steps by which the clock moves between two questions, repeated; none follows the
        // pacer's own timer, with zero-length turns of 37 us for the last fraction.
        std::vector<std::chrono::microseconds> steps;
    };
    const Case cases[] = {
        {"following its timer", {}},
        {"every microsecond", {1us}},
        {"every 700 us", {700us}},
        {"just under the gap", {10999us}},
        {"just over the gap", {11001us}},
        {"every 13 ms", {13ms}},
        {"irregular", {3ms, 250us, 9ms, 1us, 6400us, 17ms, 2ms}},
    };
    const auto bytes = Numbered(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedLine line;
        line.pacer.Hand(bytes);
        std::chrono::microseconds longestStep = 37us;
        for (const auto s : c.steps) longestStep = std::max(longestStep, s);
        const auto giveUp = line.clock.now() + 10s;
        for (std::size_t i = 0; !line.pacer.Empty() && line.clock.now() < giveUp; ++i) {
            // Asked twice at the same moment: the question itself changes nothing.
            const bool due = line.pacer.DueByte().has_value();
            EXPECT_EQ(line.pacer.DueByte().has_value(), due);
            EXPECT_EQ(line.WriteIfDue(), due);
            if (c.steps.empty()) {
                const auto wait = line.pacer.TimerWait();
                line.clock.advance(wait && *wait > 0ms ? std::chrono::microseconds(*wait) : 37us);
            } else {
                line.clock.advance(c.steps[i % c.steps.size()]);
            }
        }
        ASSERT_EQ(line.written, bytes);
        for (std::size_t i = 1; i < line.at.size(); ++i) {
            const auto gap = line.at[i] - line.at[i - 1];
            EXPECT_GE(gap, BytePacer::MinGap) << "byte " << i;
            EXPECT_LT(gap, BytePacer::MinGap + longestStep) << "byte " << i;
        }
    }
}

TEST(BytePacer, HeldBytesStayForTheSameDeviceAndStillWaitTheirGap) {
    PacedLine line;
    line.pacer.BindTo("/dev/ttyUSB0");
    line.pacer.Hand(Numbered(5));
    ASSERT_TRUE(line.WriteIfDue());
    line.clock.advance(11ms);
    ASSERT_TRUE(line.WriteIfDue());
    // Closed and reopened 3 ms after the last write: the rest waits, the gap still counts.
    line.clock.advance(3ms);
    line.pacer.BindTo("/dev/ttyUSB0");
    EXPECT_EQ(line.pacer.Waiting(), 3u);
    EXPECT_FALSE(line.pacer.DueByte());
    EXPECT_EQ(line.pacer.TimerWait(), 8ms);
    line.clock.advance(8ms);
    ASSERT_TRUE(line.WriteIfDue());
    EXPECT_EQ(line.written, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(BytePacer, AnotherDeviceOrADropForgetsTheHeldBytes) {
    PacedLine line;
    line.pacer.BindTo("/dev/ttyUSB0");
    line.pacer.Hand(Numbered(5));
    line.pacer.BindTo("/dev/ttyUSB1");
    EXPECT_TRUE(line.pacer.Empty());
    // Back to the first device: what was meant for it is gone for good.
    line.pacer.BindTo("/dev/ttyUSB0");
    EXPECT_TRUE(line.pacer.Empty());

    line.pacer.Hand(Numbered(4));
    line.pacer.Drop();
    EXPECT_TRUE(line.pacer.Empty());
    EXPECT_FALSE(line.pacer.TimerWait());
}

}  // namespace
}  // namespace vorn
