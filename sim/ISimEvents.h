#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorn::sim {

// A complete command frame as the unit received it. Times are microseconds since start.
struct ReceivedFrame {
    std::span<const std::uint8_t> bytes;
    // The smallest gap before any of its bytes; empty when none of them had one (the very first
    // byte after start).
    std::optional<std::int64_t> minGapUs;
    // When the reads that delivered its first and its last byte came.
    std::int64_t firstUs = 0;
    std::int64_t lastUs = 0;
};

// What the simulated unit reports about the line; the log writes one line per event.
class ISimEvents {
  public:
    virtual ~ISimEvents() = default;
    virtual void FrameReceived(const ReceivedFrame& frame) = 0;
    virtual void PacingViolation(std::int64_t gapUs, std::uint8_t byte) = 0;
    // A gap under 10 ms that the gap before it made up for (PacingMeter).
    virtual void LateRead(std::int64_t gapUs, std::int64_t previousGapUs, std::uint8_t byte) = 0;
    virtual void UnknownByte(std::uint8_t byte) = 0;
    virtual void FrameSent(std::uint8_t code, int payloadLength) = 0;
    virtual void Cable(bool plugged) = 0;
    // Anything else worth a line: faults injected, requests the unit refused.
    virtual void Note(std::string_view kind, std::string_view text) = 0;
};

}  // namespace vorn::sim
