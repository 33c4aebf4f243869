#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

// When each of a window's timers ticks next, on the steady clock. Every tick of a timer whose
// period is a whole number of tens of milliseconds falls on the clock's 10 ms marks, so timers
// that tick together wake the window thread once: the 20 ms and the 50 ms timer of the timer cycle
// meet every 100 ms, whenever each was started. A timer keeps its period exactly; the first tick
// after a start comes at the first mark a full period on (at most 10 ms more). A timer that falls
// behind by a period or more ticks once and then a full period later, so ticks never pile up.
class TickSchedule {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    static constexpr std::chrono::milliseconds Grid{10};

    // The first 10 ms mark at or after a moment.
    static TimePoint MarkAtOrAfter(TimePoint moment);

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
