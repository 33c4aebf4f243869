#include <gtest/gtest.h>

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

TEST(TickScheduleTest, TheCyclesTwoTimersWakeTheThreadTogetherEveryHundredMsWheneverStarted) {
    // (poll started at, monitor started at), in microseconds since the clock's zero.
    const std::vector<std::pair<int, int>> starts = {
        {0, 0}, {1'000, 1'000}, {3'217, 4'871}, {12'345, 2'000}, {7'999'999, 8'017'003}};
    for (const auto& [pollAt, monitorAt] : starts) {
        SCOPED_TRACE(testing::Message() << pollAt << " / " << monitorAt);
        TickSchedule schedule;
        schedule.Start(Poll, 50, At(std::chrono::microseconds(pollAt)));
        schedule.Start(Monitor, 20, At(std::chrono::microseconds(monitorAt)));
        const TimePoint from = At(std::chrono::microseconds(std::max(pollAt, monitorAt)));
        const Wakes run = RunFor(schedule, from + 2s, 300us);

        // Each timer keeps its own period exactly, as the line's polls need.
        for (const auto& [id, period] : {std::pair{Poll, 50ms}, std::pair{Monitor, 20ms}}) {
            const auto& ticks = run.ticks.at(id);
            for (std::size_t i = 1; i < ticks.size(); ++i)
                EXPECT_EQ(ticks[i] - ticks[i - 1], period);
        }
        // Within 100 ms of the first shared wake-up, and then in every second from it: 70 ticks,
        // ten of them shared, so 60 wake-ups.
        std::size_t first = 0;
        while (first < run.wakes.size() && run.dueAtWake[first].size() != 2) ++first;
        ASSERT_LT(first, run.wakes.size());
        EXPECT_LT(run.wakes[first] - from, 100ms + 20ms);
        const TimePoint end = run.wakes[first] + 1s;
        std::size_t wakes = 0;
        std::size_t ticks = 0;
        for (std::size_t i = first; i < run.wakes.size() && run.wakes[i] < end; ++i) {
            ++wakes;
            ticks += run.dueAtWake[i].size();
        }
        EXPECT_EQ(ticks, 70u);
        EXPECT_EQ(wakes, 60u);
        for (const auto& due : run.dueAtWake) {
            if (due.size() == 2) {
                EXPECT_EQ(due, (std::vector<int>{Poll, Monitor}));
            }
        }
    }
}

TEST(TickScheduleTest, TheFirstTickComesAFullPeriodAfterAStartAndAtMostOneMarkLater) {
    // Started at, period, first tick; all in microseconds.
    struct Case {
        int startedAt;
        int periodMs;
        int firstAt;
    };
    const std::vector<Case> cases = {
        {0, 20, 20'000},          // on a mark: exactly a period
        {1, 20, 30'000},          // just after one: the next mark
        {9'999, 50, 60'000},      //
        {123'456, 500, 630'000},  //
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
    EXPECT_EQ(schedule.Next(), At(30ms));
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
    EXPECT_EQ(schedule.TakeDue(At(570ms)), std::vector<int>{Poll});
    EXPECT_EQ(schedule.Next(), At(580ms));
}

}  // namespace
}  // namespace vorn
