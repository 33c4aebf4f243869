#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "wire/LeadingNumber.h"

namespace vorn {

// A register address or value as the raw register tool takes it: blanks, an optional 0x or 0X,
// then hexadecimal digits in any case up to the first other character, and where they ended.
// nullopt when no digit starts the text or the number needs more than 32 bits, so a mistyped
// entry sends nothing rather than address 0.
std::optional<LeadingNumber<std::uint32_t>> ReadHexEntry(std::string_view text);

}  // namespace vorn
