#pragma once

#include <cstdint>
#include <vector>

namespace vorn::sim {

// One response as it goes on the line: its bytes (a stray byte before it or a lost byte
// included), its code and the payload bytes actually sent, for the log.
struct WireFrame {
    std::vector<std::uint8_t> bytes;
    std::uint8_t code = 0;
    int payloadLength = 0;
};

}  // namespace vorn::sim
