#include "LinePacing.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace vorn::test {

namespace {

using std::chrono::microseconds;

std::string Ms(microseconds us) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", static_cast<double>(us.count()) / 1000.0);
    return text;
}

// The least time n gaps between paced bytes take.
microseconds Gaps(std::size_t n) {
    return static_cast<std::int64_t>(n) * microseconds(kUnitByteGap);
}

}  // namespace

std::string SpanFaults(const std::vector<ReadStretch>& stretches) {
    // A run from stretch a to stretch b holds when
    //   last(b) - first(a) >= (end(b) - start(a)) x gap - tolerance,
    // with start and end the indices of the run's first and last byte; that is
    //   last(b) - end(b) x gap >= max over a <= b of (first(a) - start(a) x gap) - tolerance.
    // So one pass, keeping the largest left side seen so far, looks at every run.
    struct Start {
        std::size_t stretch = 0;
        std::size_t byte = 0;
        microseconds key{};
    };
    std::optional<Start> latest;  // the start with the largest key so far
    struct Shortfall {
        std::size_t from = 0, to = 0, bytes = 0;
        microseconds span{}, needed{};
    };
    std::optional<Shortfall> worst;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const ReadStretch& s = stretches[i];
        if (s.bytes == 0) continue;
        const microseconds key = s.first - Gaps(byte);
        if (!latest || key > latest->key) latest = Start{i, byte, key};
        const std::size_t end = byte + s.bytes - 1;
        const microseconds span = s.last - stretches[latest->stretch].first;
        const microseconds needed = Gaps(end - latest->byte) - microseconds(kLateReadTolerance);
        if (span < needed && (!worst || needed - span > worst->needed - worst->span)) {
            worst = Shortfall{latest->stretch, i, end - latest->byte + 1, span, needed};
        }
        byte = end + 1;
    }
    if (!worst) return {};
    return "the " + std::to_string(worst->bytes) + " bytes of stretches " +
           std::to_string(worst->from) + " to " + std::to_string(worst->to) + " came within " +
           Ms(worst->span) + ", at least " + Ms(worst->needed) + " when paced (" + Ms(Gaps(1)) +
           " a byte, less " + Ms(microseconds(kLateReadTolerance)) + " for a late read)";
}

std::vector<ReadStretch> ReceivedStretches(const SimLog& log, std::size_t from) {
    std::vector<ReadStretch> stretches;
    for (std::size_t i = from; i < log.received.size(); ++i) {
        const SimRxFrame& f = log.received[i];
        stretches.push_back({microseconds(f.firstUs), microseconds(f.lastUs), f.bytes.size()});
    }
    return stretches;
}

std::string PacingFaults(const SimLog& log, std::size_t from) {
    const std::string fault = SpanFaults(ReceivedStretches(log, from));
    // The stretches are the frames counted from `from`.
    return fault.empty() ? fault : "from frame " + std::to_string(from) + ": " + fault;
}

}  // namespace vorn::test
