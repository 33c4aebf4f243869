#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vorn {

// The link indicator at a human rate. The timer cycle flips the indicator's phase on every tick,
// some 70 times a second, which on a screen shimmers rather than blinks and costs a repaint a
// tick. The window shows the cycle's picture only when it differs from the one on screen and at
// least MinInterval has passed since the last change, except that a change of the connection
// state (connected, disconnected) shows at once.
class IndicatorPace {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds MinInterval{250};

    // Whether `picture`, the cycle's picture for this tick, goes on screen now.
    bool Show(Clock::time_point now, bool connected, const std::string& picture);

  private:
    std::optional<Clock::time_point> m_changedAt;
    bool m_connected = false;
    std::string m_shown;
};

}  // namespace vorn
