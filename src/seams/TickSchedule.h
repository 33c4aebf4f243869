#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

// When each of a window's timers ticks next, on the steady clock. Every tick of a timer falls on
// the clock's marks of the longest of 100, 50, 20 and 10 ms that divides its period, so timers
// that tick together wake the window thread once, whenever each was started: the timer cycle's
// 20 ms and 50 ms timers meet every 100 ms, and a 200 ms or 500 ms timer always meets the 20 ms
// one. A timer keeps its period exactly; the first tick after a start comes at the first of its
// marks a full period on (at most one mark more). A timer that falls behind by a period or more
// ticks once and then a full period later, so ticks never pile up.
class TickSchedule {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // The marks a period's ticks fall on; zero for a period of no whole ten milliseconds.
    static Clock::duration MarksFor(Clock::duration period);
    // The first mark of a spacing at or after a moment.
    static TimePoint MarkAtOrAfter(TimePoint moment, Clock::duration spacing);

    // Starting a running timer restarts it with the new period.
    void Start(int id, int periodMs, TimePoint now);
    void Stop(int id);
    bool Running(int id) const;
    // 0 for a timer that does not run.
    int Period(int id) const;
    // The next tick of a running timer.
    std::optional<TimePoint> Due(int id) const;
    // The earliest tick of the running timers.
    std::optional<TimePoint> Next() const;
    // The timers due at `now`, in ascending order of their identifiers; each moves on to its next
    // tick.
    std::vector<int> TakeDue(TimePoint now);

  private:
    struct Timer {
        Clock::duration period{};
        TimePoint due{};
    };
    static TimePoint FirstTick(Clock::duration period, TimePoint now);

    std::map<int, Timer> m_timers;
};

}  // namespace vorn
