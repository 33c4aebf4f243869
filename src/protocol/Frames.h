#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "wire/Codes.h"

// Payloads of the commands the tool sends and the fields of the responses it accepts. A payload
// goes out as CdsSerial::QueueCommand(code, payload.data(), payload.size()); the start request,
// the idle poll, the memory reads and store configuration are their code alone.
namespace vorn {

inline constexpr int RegisterReadPayloadLength = 2;
inline constexpr int RegisterWritePayloadLength = 6;
inline constexpr int BlockWritePayloadLength = 2 + BlockWriteDataSize;

using RegisterReadPayload = std::array<std::uint8_t, RegisterReadPayloadLength>;
using RegisterWritePayload = std::array<std::uint8_t, RegisterWritePayloadLength>;
using BlockWritePayload = std::array<std::uint8_t, BlockWritePayloadLength>;

// Register read 'm': address low, address high.
RegisterReadPayload BuildRegisterRead(std::uint16_t address);
// Register write 's': address low, address high, value least significant byte first.
RegisterWritePayload BuildRegisterWrite(std::uint16_t address, std::uint32_t value);
// Block write 'x': address low, address high, then the 1024 bytes stored from there upward.
BlockWritePayload BuildBlockWrite(std::uint16_t address,
                                  std::span<const std::uint8_t, BlockWriteDataSize> data);

// Position report (112): the four live counts and the on flags as the masked bits 0x1, 0x100,
// 0x10000 and 0x1000000, which are only ever tested for zero.
struct PositionReport {
    std::array<std::int32_t, 4> counts{};  // CN1..CN4
    std::array<int, 4> onFlags{};
};
PositionReport ParsePositionReport(std::span<const std::uint8_t, rsp::PositionReportLength> p);

// Progress report (172): the count, rsp::ProgressFinished when the operation is done.
std::uint16_t ParseProgressCount(std::span<const std::uint8_t, rsp::ProgressReportLength> p);

// Register value response (174): the two address bytes as they came, and the value.
struct RegisterValue {
    std::uint8_t lo = 0;
    std::uint8_t hi = 0;
    std::uint16_t address = 0;
    std::uint32_t value = 0;
    std::int32_t signedValue() const { return static_cast<std::int32_t>(value); }
};
RegisterValue ParseRegisterValue(std::span<const std::uint8_t, rsp::RegisterValueLength> p);

// Identification response (255): the OS and IP versions, 24 bits each.
struct Identification {
    int osVersion = 0;
    int ipVersion = 0;
};
Identification ParseIdentification(std::span<const std::uint8_t, rsp::IdentificationLength> p);

}  // namespace vorn
