#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "wire/Codes.h"

namespace vorn {

// The main window's copy of the registers 0x8000..0x83FF (the channel model holds it, because
// the image decoder and the setting writes below this library keep it up to date): byte k is
// address 0x8000 + k, each register least significant byte first.
using ParameterBlock = std::array<std::uint8_t, ParameterBlockSize>;
using ParameterBlockView = std::span<const std::uint8_t, ParameterBlockSize>;

// The register at `address` (0x8000..0x83FC, a multiple of 4) as the block holds it.
std::uint32_t BlockRegister(ParameterBlockView block, std::uint16_t address);

}  // namespace vorn
