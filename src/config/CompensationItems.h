#pragma once

#include <array>

// The items of Parameter Setup's three compensation boxes, by code: item i stands for code i of
// its field of the compensation word (config/CompensationWord.h). The dialog's builder lists
// them and the configuration compare names a code by them.
namespace vorn {

inline constexpr std::array<const char*, 4> CompInterpolationItems{"0. x1", "1. x2", "2. x4",
                                                                   "3. x8"};
inline constexpr std::array<const char*, 8> CompFrequencyItems{"0. 15MHz",  "1. 10MHz", "2. 7.5MHz",
                                                               "3. 6MHz",   "4. 5MHz",  "5. 4.3MHz",
                                                               "6. 3.8MHz", "7. 3.3MHz"};
inline constexpr std::array<const char*, 4> CompDistanceItems{"0. 2^13", "1. 2^14", "2. 2^15",
                                                              "3. 2^17"};

}  // namespace vorn
