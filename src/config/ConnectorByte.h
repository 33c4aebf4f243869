#pragma once

#include <cstdint>

// The connector byte: one byte per connector in the connector flags word (register 0x8000), CN1
// in bits 0-7 up to CN4 in bits 24-31. Bits 6 and 7 are carried unchanged.
namespace vorn::connector_byte {

inline constexpr std::uint32_t OnFlag = 0x01;
inline constexpr std::uint32_t Reverse = 0x02;
inline constexpr std::uint32_t SignalType = 0x0C;      // bits 2-3: 0 TTL A/B, 1 TTL U/D, 3 TTL P/D
inline constexpr std::uint32_t WindowRangeOn = 0x10;   // CN2..CN4
inline constexpr std::uint32_t CompensationOn = 0x20;  // CN1, CN2
// What the type and direction entry replaces.
inline constexpr std::uint32_t TypeAndDirection = Reverse | SignalType;

constexpr int Shift(int connector) {
    return 8 * (connector - 1);
}

// The byte of connector 1..4 in the word.
constexpr std::uint32_t Of(std::uint32_t word, int connector) {
    return (word >> Shift(connector)) & 0xFF;
}

// The word with the bits under `fields` of connector's byte taken from `byte`, all others kept.
constexpr std::uint32_t Replace(std::uint32_t word, int connector, std::uint32_t fields,
                                std::uint32_t byte) {
    return (word & ~(fields << Shift(connector))) | ((byte & fields) << Shift(connector));
}

// The word with one field of a connector's byte set or cleared.
constexpr std::uint32_t Set(std::uint32_t word, int connector, std::uint32_t field, bool on) {
    return Replace(word, connector, field, on ? field : 0);
}

constexpr int SignalTypeOf(std::uint32_t byte) {
    return static_cast<int>((byte & SignalType) >> 2);
}

constexpr std::uint32_t SignalTypeBits(int signalType) {
    return (static_cast<std::uint32_t>(signalType) << 2) & SignalType;
}

}  // namespace vorn::connector_byte
