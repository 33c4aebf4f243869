#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

#include "seams/TickSchedule.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using TimePoint = TickSchedule::TimePoint;

constexpr int Poll = 0;      // the timer cycle's 50 ms timer
constexpr int Monitor = 50;  // and its 20 ms one

TimePoint At(std::chrono::microseconds sinceZero) {
    return TimePoint{} + sinceZero;
}

// Runs the schedule as the window's one Qt timer does: wakes at the next tick, a little late,
// and takes what is due.
struct Wakes {
    std::vector<TimePoint> wakes;
    std::map<int, std::vector<TimePoint>> ticks;
    std::vector<std::vector<int>> dueAtWake;
};

Wakes RunFor(TickSchedule& schedule, TimePoint until, std::chrono::microseconds lateBy = 0us) {
    Wakes run;
    while (const auto next = schedule.Next()) {
        const TimePoint now = *next + lateBy;
        if (now > until) break;
        const std::vector<int> due = schedule.TakeDue(now);
        run.wakes.push_back(now);
        run.dueAtWake.push_back(due);
        for (const int id : due) run.ticks[id].push_back(*next);
    }
    return run;
}

TEST(TickScheduleTest, TheCyclesTimersWakeTheThreadTogetherOnTheirMarksWheneverStarted) {
    constexpr int Plot = 1;  // the monitor window's 200 ms timer
    // (poll, monitor, plot started at), in microseconds since the clock's zero.
    const std::vector<std::array<int, 3>> starts = {{0, 0, 0},
                                                    {1'000, 1'000, 1'000},
                                                    {3'217, 4'871, 7'777},
                                                    {12'345, 2'000, 190'001},
                                                    {7'999'999, 8'017'003, 8'000'000}};
    for (const auto& [pollAt, monitorAt, plotAt] : starts) {
        SCOPED_TRACE(testing::Message() << pollAt << " / " << monitorAt << " / " << plotAt);
        TickSchedule schedule;
        schedule.Start(Poll, 50, At(std::chrono::microseconds(pollAt)));
        schedule.Start(Monitor, 20, At(std::chrono::microseconds(monitorAt)));
        schedule.Start(Plot, 200, At(std::chrono::microseconds(plotAt)));
        const TimePoint from = At(std::chrono::microseconds(std::max({pollAt, monitorAt, plotAt})));
        const Wakes run = RunFor(schedule, from + 3s, 300us);

        // Each timer keeps its own period exactly, as the line's polls need.
        for (const auto& [id, period] :
             {std::pair{Poll, 50ms}, std::pair{Monitor, 20ms}, std::pair{Plot, 200ms}}) {
            const auto& ticks = run.ticks.at(id);
            for (std::size_t i = 1; i < ticks.size(); ++i)
                EXPECT_EQ(ticks[i] - ticks[i - 1], period);
        }
        // From the first mark of 200 ms after all have started, in every second: 75 ticks, of
        // which the poll's every other one and each of the plot's share the monitor's wake-up.
        const TimePoint begin = TickSchedule::MarkAtOrAfter(from + 200ms, 200ms);
        std::size_t wakes = 0;
        std::size_t ticks = 0;
        for (std::size_t i = 0; i < run.wakes.size(); ++i) {
            if (run.wakes[i] < begin || run.wakes[i] >= begin + 1s) continue;
            ++wakes;
            ticks += run.dueAtWake[i].size();
            const auto& due = run.dueAtWake[i];
            if (std::find(due.begin(), due.end(), Plot) != due.end() ||
                (std::find(due.begin(), due.end(), Poll) != due.end() &&
                 (run.wakes[i] - At(300us)) % 100ms == 0ms)) {
                EXPECT_NE(std::find(due.begin(), due.end(), Monitor), due.end());
            }
        }
        EXPECT_EQ(ticks, 75u);
        EXPECT_EQ(wakes, 60u);
    }
}

TEST(TickScheduleTest, TheFirstTickComesAFullPeriodAfterAStartAtItsNextMark) {
    // Started at, period, first tick; all in microseconds.
    struct Case {
        int startedAt;
        int periodMs;
        int firstAt;
    };
    const std::vector<Case> cases = {
        {0, 20, 20'000},          // on a mark: exactly a period
        {1, 20, 40'000},          // just after one: the next mark of 20 ms
        {9'999, 50, 100'000},     // of 50 ms
        {123'456, 500, 700'000},  // of 100 ms
        {31'000, 250, 300'000},   // a quarter second: of 50 ms
        {4'321, 30, 40'000},      // of 10 ms
        {4'321, 7, 11'321},       // a period off the marks keeps its own phase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startedAt << " us, " << c.periodMs << " ms");
        TickSchedule schedule;
        schedule.Start(1, c.periodMs, At(std::chrono::microseconds(c.startedAt)));
        EXPECT_EQ(schedule.Next(), At(std::chrono::microseconds(c.firstAt)));
        EXPECT_TRUE(schedule.TakeDue(At(std::chrono::microseconds(c.firstAt - 1))).empty());
        EXPECT_EQ(schedule.TakeDue(At(std::chrono::microseconds(c.firstAt))), std::vector<int>{1});
    }
}

TEST(TickScheduleTest, ARestartTakesTheNewPeriodAndAStopEndsTheTicks) {
    TickSchedule schedule;
    schedule.Start(Monitor, 3'600'000, At(0us));
    schedule.Start(Monitor, 20, At(5ms));
    EXPECT_TRUE(schedule.Running(Monitor));
    EXPECT_EQ(schedule.Period(Monitor), 20);
    EXPECT_EQ(schedule.Next(), At(40ms));
    schedule.Stop(Monitor);
    schedule.Stop(Poll);  // never started: nothing happens
    EXPECT_FALSE(schedule.Running(Monitor));
    EXPECT_EQ(schedule.Period(Monitor), 0);
    EXPECT_EQ(schedule.Next(), std::nullopt);
    EXPECT_TRUE(schedule.TakeDue(At(10s)).empty());
}

TEST(TickScheduleTest, ATimerFarBehindTicksOnceAndThenAFullPeriodLater) {
    TickSchedule schedule;
    schedule.Start(Poll, 50, At(0us));
    schedule.Start(Monitor, 20, At(0us));
    // A thread busy from 20 ms to 520 ms.
    EXPECT_EQ(schedule.TakeDue(At(20ms)), std::vector<int>{Monitor});
    EXPECT_EQ(schedule.TakeDue(At(520ms)), (std::vector<int>{Poll, Monitor}));
    EXPECT_TRUE(schedule.TakeDue(At(539ms)).empty());
    EXPECT_EQ(schedule.Next(), At(540ms));
    // Late by less than a period, a timer keeps its marks.
    EXPECT_EQ(schedule.TakeDue(At(555ms)), std::vector<int>{Monitor});
    EXPECT_EQ(schedule.TakeDue(At(560ms)), std::vector<int>{Monitor});
    EXPECT_EQ(schedule.TakeDue(At(599ms)), std::vector<int>{Monitor});
    EXPECT_EQ(schedule.TakeDue(At(600ms)), (std::vector<int>{Poll, Monitor}));
    EXPECT_EQ(schedule.Next(), At(620ms));
}

}  // namespace
}  // namespace vorn
