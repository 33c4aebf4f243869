#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "wire/Codes.h"

// Frames as they go on the line, for tests. The commands are built with the tool's own builders
// (protocol/Frames.h), so a test compares what the tool sent with what the tool means to send
// and no test packs a command of its own. The responses, which the tool only reads, are packed
// here once, with the same little-endian helpers the tool and the simulator use.
namespace vorn::test {

using Bytes = std::vector<std::uint8_t>;

// A code and its payload.
Bytes Frame(std::uint8_t code, std::span<const std::uint8_t> payload = {});
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Concat(const std::vector<Bytes>& parts);

// Commands.
Bytes ReadFrame(std::uint16_t address);
Bytes WriteFrame(std::uint16_t address, std::uint32_t value);
Bytes BlockWriteFrame(std::uint16_t address,
                      std::span<const std::uint8_t, BlockWriteDataSize> data);
// What a connect queues, in order: the start request, the read of the unit identity register and
// the read of the parameter memory.
std::vector<Bytes> ConnectFrames();

// Responses.
Bytes IdentificationFrame(std::uint32_t osVersion, std::uint32_t ipVersion);
Bytes RegisterValueFrame(std::uint16_t address, std::uint32_t value);
Bytes PositionReportFrame(const std::array<std::int32_t, 4>& counts, std::uint32_t onFlags = 0);
Bytes ProgressFrame(std::uint16_t count);
Bytes MemoryBlockFrame(std::span<const std::uint8_t, MemoryImageSize> memory);

}  // namespace vorn::test
