#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "SimLog.h"

namespace vorn::test {

class SimProcess;

// Turns the Qt event loop, so the tool's timers, port and boxes keep working, until done()
// holds or the timeout passes; false on the timeout.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
void RunFor(std::chrono::milliseconds period);

// The same, re-reading the simulator's log.
bool RunUntilLog(const SimProcess& sim, const std::function<bool(const SimLog&)>& done,
                 std::chrono::milliseconds timeout);

// Where the connect frames (start request 0x70, read of the unit identity 0x6D 0x04 0x88, read
// parameter memory 0x72) arrived one after the other, at or after frame `from`; -1 if not.
int FindConnectFrames(const SimLog& log, std::size_t from = 0);
// The frames received from `from` on, one per line, for failure messages.
std::string DescribeFrames(const SimLog& log, std::size_t from = 0);

// What is wrong with the pacing the unit saw, empty when nothing is. The tool writes its bytes at
// least 11 ms apart, but a pseudo-terminal hands a byte to the simulator late now and then (by up
// to about 5 ms here, measured with a plain writer and reader and no tool), which shortens the
// gap after that byte by as much and lengthens the one before it. So a gap under 10 ms is taken
// for that only while it stands alone in its frame and is no shorter than kBurstGapUs: bytes sent
// together or back to back break the floor, and a pacer running even slightly fast shortens every
// gap of a frame.
inline constexpr std::int64_t kBurstGapUs = 2'000;
std::string PacingFaults(const SimLog& log);

// The last lines of the simulator's log, for failure messages.
std::string LogTail(const SimProcess& sim, int lines = 40);

}  // namespace vorn::test
