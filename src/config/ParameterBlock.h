#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/Codes.h"

namespace vorn {

// The tool's copy of the registers 0x8000..0x83FF, held by the channel model and kept up to date
// by the image decoder, the setting writes and the raw register write: byte k is address
// 0x8000 + k, each register least significant byte first.
using ParameterBlock = std::array<std::uint8_t, ParameterBlockSize>;
using ParameterBlockView = std::span<const std::uint8_t, ParameterBlockSize>;

// Where the byte at `address` lies in the block, and the address of the byte at `offset`.
constexpr std::size_t BlockOffset(std::uint16_t address) {
    return static_cast<std::size_t>(address - addr::ParameterBase);
}
constexpr std::uint16_t BlockAddress(std::size_t offset) {
    return static_cast<std::uint16_t>(addr::ParameterBase + offset);
}

// Whether all four bytes of a register at `address` lie in the block: 0x8000..0x83FC.
constexpr bool InParameterBlock(std::uint16_t address) {
    return address >= addr::ParameterBase && address <= addr::ParameterEnd - 4;
}

// The register at `address` as the block holds it; `address` must be InParameterBlock.
std::uint32_t BlockRegister(ParameterBlockView block, std::uint16_t address);
// Stores `value` as the register at `address`; an address whose four bytes are not all in the
// block stores nothing and gives false.
bool SetBlockRegister(std::span<std::uint8_t, ParameterBlockSize> block, std::uint16_t address,
                      std::uint32_t value);

}  // namespace vorn
