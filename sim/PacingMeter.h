#pragma once

#include <cstdint>
#include <optional>

namespace vorn::sim {

// Measures the gap before every received byte: the time between the reads that delivered
// consecutive bytes, so bytes that came in one read have a gap of 0. The tool paces one byte
// every 10 ms; anything closer is a pacing violation a real unit may not survive.
//
// The gaps are those of the reads, not of the line: a read that comes late lengthens the gap
// before its byte and shortens the one after by as much. So a gap under 10 ms right after a gap
// that makes up for it (the two together at least 20 ms, the span of three paced bytes) is
// counted as a late read, not as a violation; a short gap after a short one is always a
// violation.
class PacingMeter {
  public:
    static constexpr std::int64_t kMinimumGapUs = 10'000;

    struct Byte {
        std::optional<std::int64_t> gapUs;  // empty for the very first byte after start
        bool violation = false;
        bool lateRead = false;  // short, and the gap before made up for it
        // The gap before this one, when there was one.
        std::optional<std::int64_t> previousGapUs;
    };

    // Call once per read that delivered bytes, then Next() once per byte of it.
    void StartRead(std::int64_t nowUs);
    Byte Next();

    std::uint64_t Bytes() const { return m_bytes; }
    std::uint64_t Violations() const { return m_violations; }
    std::uint64_t LateReads() const { return m_lateReads; }
    std::optional<std::int64_t> MinimumGapUs() const { return m_minimumGapUs; }

  private:
    std::optional<std::int64_t> m_lastReadUs;
    std::optional<std::int64_t> m_pendingGapUs;
    std::optional<std::int64_t> m_previousGapUs;
    bool m_firstOfRead = false;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_violations = 0;
    std::uint64_t m_lateReads = 0;
    std::optional<std::int64_t> m_minimumGapUs;
};

}  // namespace vorn::sim
