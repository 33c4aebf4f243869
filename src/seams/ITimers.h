#pragma once

#include <functional>

namespace vorn {

// Window timers by identifier. Ticks never pile up: one that falls due while the window thread
// is busy is delivered once, later. Modal boxes and dialogs keep delivering ticks.
class ITimers {
  public:
    virtual ~ITimers() = default;
    // Starting a running timer restarts it with the new period.
    virtual void start(int id, int periodMs) = 0;
    // Stopping a timer that does not run does nothing.
    virtual void stop(int id) = 0;
    virtual bool isRunning(int id) const = 0;
    virtual void setTickHandler(std::function<void(int id)> handler) = 0;
};

}  // namespace vorn
