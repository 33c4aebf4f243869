#pragma once

#include <cstddef>
#include <optional>

#include "SimLog.h"

namespace vorn::bench {

// What vorn-sim measured on the wire for a run of received command frames: the smallest gap
// before any byte of them, the median of the frames' smallest gaps, and the bytes that came
// under 10 ms after the one before.
struct WireGaps {
    std::size_t frames = 0;
    std::optional<double> minGapMs;     // none when no byte had a gap
    std::optional<double> medianGapMs;  // of the frames' own smallest gaps
    std::size_t violations = 0;

    // The received frames [first, end) of the log, and the violations logged after the frame
    // before them up to the last of them.
    static WireGaps Of(const test::SimLog& log, std::size_t first, std::size_t end);
};

}  // namespace vorn::bench
