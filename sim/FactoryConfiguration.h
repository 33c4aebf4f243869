#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "UnitSettings.h"

namespace vorn::sim {

// The configuration the simulated unit starts with. Its values are chosen so that every status
// text of the tool shows something other than zeros, and so that the tool's decoders meet
// signed values, both byte lanes and mixed connector bytes.
class FactoryConfiguration {
  public:
    static constexpr int kMemorySize = 2048;

    struct Register {
        std::uint16_t address;
        std::uint32_t value;
        std::string meaning;
    };

    // The parameter registers that are not zero, in address order.
    static std::vector<Register> Registers(const UnitSettings& settings);
    // Registers 0x8000-0x83FF in bytes 0-1023; the unit's working area in bytes 1024-2047.
    static std::array<std::uint8_t, kMemorySize> ParameterMemory(const UnitSettings& settings);
    static std::array<std::uint8_t, kMemorySize> TableMemory();
    // The table for --help and the documentation.
    static std::string Describe(const UnitSettings& settings);
};

}  // namespace vorn::sim
