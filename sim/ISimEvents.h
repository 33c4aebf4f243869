#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorn::sim {

// What the simulated unit reports about the line; the log writes one line per event.
class ISimEvents {
  public:
    virtual ~ISimEvents() = default;
    // A complete command frame; minGapUs is the smallest gap before any of its bytes, empty
    // when none of them had one (the very first byte after start).
    virtual void FrameReceived(std::span<const std::uint8_t> frame,
                               std::optional<std::int64_t> minGapUs) = 0;
    virtual void PacingViolation(std::int64_t gapUs, std::uint8_t byte) = 0;
    virtual void UnknownByte(std::uint8_t byte) = 0;
    virtual void FrameSent(std::uint8_t code, int payloadLength) = 0;
    virtual void Cable(bool plugged) = 0;
    // Anything else worth a line: faults injected, requests the unit refused.
    virtual void Note(std::string_view kind, std::string_view text) = 0;
};

}  // namespace vorn::sim
