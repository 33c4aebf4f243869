#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "SimLog.h"

namespace vorn::test {

class SimProcess;

// Turns the event loop, re-reading the simulator's log, until done() holds for it or the timeout
// passes; false on the timeout.
bool RunUntilLog(const SimProcess& sim, const std::function<bool(const SimLog&)>& done,
                 std::chrono::milliseconds timeout);

// Where the connect frames (test::ConnectFrames) arrived one after the other, at or after frame
// `from`; -1 if not.
int FindConnectFrames(const SimLog& log, std::size_t from = 0);
// The frames received from `from` on, one per line, for failure messages.
std::string DescribeFrames(const SimLog& log, std::size_t from = 0);
// The last lines of the simulator's log, for failure messages.
std::string LogTail(const SimProcess& sim, int lines = 40);

}  // namespace vorn::test
