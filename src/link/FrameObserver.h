#pragma once

#include <cstdint>
#include <span>

namespace vorn {

// Told of every command frame the transport queues and every response frame it cuts, whole:
// the tap of the frame log. Called on the window thread, inside QueueCommand and CutFrame, so an
// observer does little and never calls back into the transport.
class IFrameObserver {
  public:
    virtual ~IFrameObserver() = default;
    virtual void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) = 0;
    virtual void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) = 0;
};

}  // namespace vorn
