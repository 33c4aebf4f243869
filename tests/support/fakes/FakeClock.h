#pragma once

#include <chrono>
#include <functional>

namespace vorn {

// A steady clock that moves only when the test moves it, for schedules checked without waiting.
class FakeClock {
  public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point now() const { return m_now; }
    void advance(Clock::duration by) { m_now += by; }
    // The clock as the now() callable a schedule is built with.
    std::function<Clock::time_point()> source() const {
        return [this] { return m_now; };
    }

  private:
    // Away from the clock's epoch, so "never written" and "written at the epoch" differ.
    Clock::time_point m_now{std::chrono::hours(1)};
};

}  // namespace vorn
