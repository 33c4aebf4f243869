#pragma once

#include <chrono>
#include <functional>

namespace vorn {

// The Qt event loop as the integration tests drive it: one QCoreApplication for the program,
// and runs of the loop until a condition holds or a deadline passes.
class EventLoop {
  public:
    static void EnsureApplication();
    // Turns the event loop until done() is true; false when the deadline came first.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline);
    static void RunFor(std::chrono::milliseconds period);
};

}  // namespace vorn
