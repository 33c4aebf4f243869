#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "PacingTolerance.h"
#include "SimLog.h"

namespace vorn::test {

// The least time the unit needs between two bytes from the tool.
inline constexpr std::chrono::milliseconds kUnitByteGap{10};

// A stretch of bytes as a reader at the far end of a pseudo-terminal saw it: when the reads that
// delivered its first and its last byte came, and how many bytes it holds.
struct ReadStretch {
    std::chrono::microseconds first{};
    std::chrono::microseconds last{};
    std::size_t bytes = 0;
};

// What a late read cannot hide of bytes sent kUnitByteGap apart or more: every run of n bytes
// spans at least (n-1) x kUnitByteGap less kLateReadTolerance from its first read to its last
// (PacingTolerance.h explains why). Checked for every run from the start of one stretch to the end
// of a later one, so bytes sent too close together show wherever enough of them add up. Empty when
// every run holds, else the run that falls shortest.
std::string SpanFaults(const std::vector<ReadStretch>& stretches);

// The frames vorn-sim received from frame `from` on, one stretch each.
std::vector<ReadStretch> ReceivedStretches(const SimLog& log, std::size_t from = 0);

// SpanFaults of what the simulator received from frame `from` on.
std::string PacingFaults(const SimLog& log, std::size_t from = 0);

}  // namespace vorn::test
