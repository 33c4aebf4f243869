#pragma once

#include <cstdint>

namespace vorn::sim {

// What the simulated unit is and how it misbehaves; set from the command line.
struct UnitSettings {
    // Bit 0: compensation tables available; bit 2: resolution presentation (CN2 no position).
    int unitType = 1;
    std::uint32_t osVersion = 0x241105;  // 24 bits, shown by the tool as "OS: 051124"
    std::uint32_t ipVersion = 0x230901;  // 24 bits, shown by the tool as "IP: 010923"
    bool strict = false;                 // drop bytes that arrive too soon, as an overrun unit
    std::int64_t silentAfterUs = -1;     // stop answering this long after start; -1 never
    int strayEvery = 0;                  // a stray byte before every Nth response; 0 never
    int dropEvery = 0;                   // lose one byte of every Nth response; 0 never
    bool noFinalProgress = false;        // never send the progress report 0xFFFF
};

}  // namespace vorn::sim
