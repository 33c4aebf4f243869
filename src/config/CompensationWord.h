#pragma once

// The compensation word of CN1 and of CN2 (16 bits in register 0x800C): bits 0-2 the
// compensation frequency code, bits 3-4 the compensation interpolation code, bits 5-6 the
// compensation distance code.
namespace vorn::compensation_word {

constexpr int FrequencyCode(int word) {
    return word & 7;
}

constexpr int InterpolationCode(int word) {
    return (word >> 3) & 3;
}

constexpr int DistanceCode(int word) {
    return (word >> 5) & 3;
}

// A word of the three codes, each masked to its field; every other bit 0.
constexpr int Compose(int frequencyCode, int interpolationCode, int distanceCode) {
    return (frequencyCode & 7) | ((interpolationCode & 3) << 3) | ((distanceCode & 3) << 5);
}

}  // namespace vorn::compensation_word
