#pragma once

#include <cstdint>
#include <span>
#include <string>

// A frame in the tool's own words and in hex, for the frame log.
namespace vorn::frame_text {

// A command frame the tool sends: "register write 0x8074 = 1000", "idle poll". A payload of
// another length than its code's is told as such, and an unknown code by its number.
std::string Command(std::uint8_t code, std::span<const std::uint8_t> payload);
// A response frame the unit sends: "position report CN1 1234 CN2 0 CN3 0 CN4 0, on CN1".
std::string Response(std::uint8_t code, std::span<const std::uint8_t> payload);
// The frame's bytes, code first, as two upper-case hex digits each, one space between.
std::string Hex(std::uint8_t code, std::span<const std::uint8_t> payload);
// The name of a register the tool knows by name ("count clear", "CN2 group"), else empty.
std::string RegisterName(std::uint16_t address);

}  // namespace vorn::frame_text
