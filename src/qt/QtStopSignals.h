#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vorn {

// SIGTERM (a logout, kill) and SIGINT (Ctrl-C) handed to the event loop: the handler only writes
// a byte to a socket pair, and `onStop` runs on the loop's thread when the byte is read, so a
// stop ends a run the way the run ends itself (the ports closed on the way out), also while a
// modal box is open. Null if the socket pair cannot be made. For one owner per program: the
// signals go to the last one made while it lives.
std::unique_ptr<QSocketNotifier> StopOnSignals(std::function<void()> onStop);

}  // namespace vorn
