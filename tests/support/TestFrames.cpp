/*
 * Builds whole frames as vectors of bytes: one code byte, then the payload. Frame joins the two
 * for commands and responses alike; commands bring a payload from a builder, responses fill a
 * zeroed array of fixed length, so bytes they do not write go out as zero. Concat strings finished
 * frames together in the order given.
 */
#include "TestFrames.h"

#include <algorithm>

#include "protocol/Frames.h"
#include "wire/LittleEndian.h"

namespace vorn::test {

namespace {

// A response's payload of fixed length, to fill in place.
template <int Length>
using Payload = std::array<std::uint8_t, static_cast<std::size_t>(Length)>;

// The offset is a run-time value, so the compiler cannot check it: offset + 4 must not exceed
// Size.
template <std::size_t Size>
std::span<std::uint8_t, 4> Word(std::array<std::uint8_t, Size>& payload, std::size_t offset) {
    return std::span(payload).subspan(offset).template first<4>();
}

}  // namespace

// An empty payload gives a frame of the code byte alone, as for the start request.
Bytes Frame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Bytes frame(1 + payload.size());
    frame[0] = code;
    std::copy(payload.begin(), payload.end(), frame.begin() + 1);
    return frame;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    // Naming the vector type selects the other overload; passing the list itself would call this
    // one again.
    return Concat(std::vector<Bytes>(parts));
}

Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes ReadFrame(std::uint16_t address) {
    return Frame(cmd::RegisterRead, BuildRegisterRead(address));
}

Bytes WriteFrame(std::uint16_t address, std::uint32_t value) {
    return Frame(cmd::RegisterWrite, BuildRegisterWrite(address, value));
}

Bytes BlockWriteFrame(std::uint16_t address,
                      std::span<const std::uint8_t, BlockWriteDataSize> data) {
    return Frame(cmd::BlockWrite, BuildBlockWrite(address, data));
}

std::vector<Bytes> ConnectFrames() {
    return {Frame(cmd::StartRequest), ReadFrame(addr::UnitIdentity),
            Frame(cmd::ReadParameterMemory)};
}

Bytes IdentificationFrame(std::uint32_t osVersion, std::uint32_t ipVersion) {
    // 24 bits each in the first three bytes of a word; the fourth is not part of the version.
    Payload<rsp::IdentificationLength> payload{};
    // The mask clears the top byte, so 0xAB123456 goes out as 56 34 12 00.
    le::Write32(Word(payload, 0), osVersion & 0xFFFFFF);
    le::Write32(Word(payload, 4), ipVersion & 0xFFFFFF);
    return Frame(rsp::Identification, payload);
}

Bytes RegisterValueFrame(std::uint16_t address, std::uint32_t value) {
    Payload<rsp::RegisterValueLength> payload{};
    le::Write16(std::span(payload).first<2>(), address);
    // The value follows the address without padding: address 0x8200 with value 1 gives 00 82 01 00
    // 00 00.
    le::Write32(std::span(payload).subspan<2, 4>(), value);
    return Frame(rsp::RegisterValue, payload);
}

Bytes PositionReportFrame(const std::array<std::int32_t, 4>& counts, std::uint32_t onFlags) {
    Payload<rsp::PositionReportLength> payload{};
    // The counts take bytes 0 to 15 and the flags start at 16. The cast keeps the two's complement
    // bits, so -1 becomes FF FF FF FF.
    for (std::size_t k = 0; k < counts.size(); ++k)
        le::Write32(Word(payload, 4 * k), static_cast<std::uint32_t>(counts[k]));
    le::Write32(Word(payload, 16), onFlags);
    return Frame(rsp::PositionReport, payload);
}

Bytes ProgressFrame(std::uint16_t count) {
    Payload<rsp::ProgressReportLength> payload{};
    le::Write16(payload, count);
    return Frame(rsp::ProgressReport, payload);
}

Bytes MemoryBlockFrame(std::span<const std::uint8_t, MemoryImageSize> memory) {
    return Frame(rsp::MemoryBlock, memory);
}

}  // namespace vorn::test
