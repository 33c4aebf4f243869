#pragma once

#include <optional>

#include "seams/TickSchedule.h"

namespace vorn {

// The one precise Qt timer of a thread, for everything there that waits on the clock: the window
// timers' ticks and the port's gathering of received bytes. Whatever falls due together is
// served in one wake-up, the port first, so that a tick of the same moment finds the bytes read,
// then the others in the order they registered. Every client takes what it has due before any is
// served, and the timer is armed for the next deadline in between, so a modal box opened while
// serving keeps the thread woken; a client gone meanwhile is not served.
class QtWakes {
  public:
    using TimePoint = TickSchedule::TimePoint;
    class Client {
      public:
        virtual ~Client() = default;
        virtual std::optional<TimePoint> NextWake() const = 0;
        // Takes what is due at `now`, without acting on it yet.
        virtual void TakeDue(TimePoint now) = 0;
        // Acts on what TakeDue took.
        virtual void ServeTaken() = 0;
    };
    enum class Order { Port, Others };

    // The thread's timer lives while clients are registered.
    static void Register(Client& client, Order order);
    static void Unregister(Client& client);
    // A client's next wake changed.
    static void Rearm();
};

}  // namespace vorn
