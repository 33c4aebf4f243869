/*
 * Reduces a run of logged frames to gap figures in milliseconds and a violation count.
 */
#include "WireGaps.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vorn::bench {

WireGaps WireGaps::Of(const test::SimLog& log, std::size_t first, std::size_t end) {
    WireGaps w;
    // An end past the log means up to the last frame logged.
    end = std::min(end, log.received.size());
    if (first >= end) return w;
    w.frames = end - first;

    std::vector<double> gaps;
    for (std::size_t i = first; i < end; ++i) {
        // Frames with a negative gap still count in frames, but not in the median.
        if (log.received[i].minGapUs >= 0) gaps.push_back(log.received[i].minGapUs / 1000.0);
    }
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        w.minGapMs = gaps.front();
        const std::size_t n = gaps.size();
        // Gaps of 10, 12, 15 and 20 give (12 + 15) / 2 = 13.5.
        w.medianGapMs = n % 2 == 1 ? gaps[n / 2] : (gaps[n / 2 - 1] + gaps[n / 2]) / 2;
    }

    // A violation is logged when its byte arrives, before the line of the frame it belongs to.
    const std::int64_t after =
        first > 0 ? log.received[first - 1].ms : std::numeric_limits<std::int64_t>::min();
    // Excluding the start and including the end keeps adjoining runs from counting one violation
    // twice.
    const std::int64_t upTo = log.received[end - 1].ms;
    w.violations = static_cast<std::size_t>(
        std::count_if(log.violations.begin(), log.violations.end(),
                      [&](const test::SimViolation& v) { return v.ms > after && v.ms <= upTo; }));
    return w;
}

}  // namespace vorn::bench
