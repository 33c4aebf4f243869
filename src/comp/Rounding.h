#pragma once

#include <cstdint>

namespace vorn {

// Truncation toward zero into an int32, held at the int32 bounds; not-a-number gives 0. The
// builds convert doubles that a wild file can push far out of range.
std::int32_t TruncateToInt32(double value);

// Rounding half away from zero as the laser-calibration conversion does it: the fraction is
// formed in single precision (2.5 gives 3, -2.5 gives -3, 2.4999 gives 2); held at the int32
// bounds.
std::int32_t RoundHalfAwayFromZero(float value);

}  // namespace vorn
