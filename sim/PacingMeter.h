#pragma once

#include <cstdint>
#include <optional>

namespace vorn::sim {

// Measures the gap before every received byte: the time between the reads that delivered
// consecutive bytes, so bytes that came in one read have a gap of 0. The tool paces one byte
// every 10 ms; anything closer is a pacing violation a real unit may not survive.
class PacingMeter {
  public:
    static constexpr std::int64_t kMinimumGapUs = 10'000;

    struct Byte {
        std::optional<std::int64_t> gapUs;  // empty for the very first byte after start
        bool violation = false;
    };

    // Call once per read that delivered bytes, then Next() once per byte of it.
    void StartRead(std::int64_t nowUs);
    Byte Next();

    std::uint64_t Bytes() const { return m_bytes; }
    std::uint64_t Violations() const { return m_violations; }
    std::optional<std::int64_t> MinimumGapUs() const { return m_minimumGapUs; }

  private:
    std::optional<std::int64_t> m_lastReadUs;
    std::optional<std::int64_t> m_pendingGapUs;
    bool m_firstOfRead = false;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_violations = 0;
    std::optional<std::int64_t> m_minimumGapUs;
};

}  // namespace vorn::sim
