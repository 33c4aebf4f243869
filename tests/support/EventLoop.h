#pragma once

#include <chrono>
#include <functional>

#include "Patience.h"

namespace vorn::test {

// The Qt event loop, turned while a test or a tool waits, so the tool's timers tick, its port is
// served, the modal-window answerer looks and windows repaint. Needs the program's application
// (the test main makes it).
class EventLoop {
  public:
    // Turns the event loop until done() holds or the timeout passes; false on the timeout.
    // done() is looked at every few milliseconds, coarsely, so the looks do not crowd the port's
    // pacing timer.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    static void RunFor(std::chrono::milliseconds period);
};

}  // namespace vorn::test
