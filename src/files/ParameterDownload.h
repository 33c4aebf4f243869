#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "config/ParameterBlock.h"
#include "protocol/Frames.h"

namespace vorn {

// One frame a download queues: its command and its payload, which lives in the download.
struct QueuedFrame {
    std::uint8_t code = 0;
    std::span<const std::uint8_t> payload;
};

// The frames of a parameter download, in the order they are queued, built from the block as it
// is when the download starts. An opened file first writes register 0x8000 with the block's
// bytes 0..3, then block-writes all 1024 bytes to 0x8000; the special setting sends the block
// write alone.
class ParameterDownload {
  public:
    static ParameterDownload OfOpenedFile(ParameterBlockView block);
    static ParameterDownload OfSpecialSetting(ParameterBlockView block);

    std::size_t size() const { return m_source == Source::OpenedFile ? 2 : 1; }
    QueuedFrame operator[](std::size_t i) const;
    // What the download puts into the transmit queue: each frame's command byte and payload.
    std::size_t QueuedBytes() const;

    // What the status label blinks with: an opened file's own text; nothing for the special
    // setting, whose label keeps whatever the last transfer left in it.
    std::optional<std::string_view> StatusLabelText() const;

  private:
    enum class Source { OpenedFile, SpecialSetting };
    ParameterDownload(ParameterBlockView block, Source source);

    Source m_source;
    RegisterWritePayload m_connectorFlags;
    BlockWritePayload m_block;
};

}  // namespace vorn
