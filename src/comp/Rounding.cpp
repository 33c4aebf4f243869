/*
 * Converts floating-point numbers to int32 with the result held in range; the rounding function
 * picks the whole number and leaves the limits to the truncating one.
 */
#include "comp/Rounding.h"

#include <cmath>
#include <limits>

namespace vorn {

std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    // Compared before the cast, because casting a double outside the int32 range is undefined
    // behaviour.
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(whole);
}

std::int32_t RoundHalfAwayFromZero(float value) {
    // Infinity and not-a-number need no case of their own: the fraction is then not-a-number, the
    // 0.5 test fails, and TruncateToInt32 gives the bound or 0.
    const float whole = std::trunc(value);
    if (value > 0.0f) {
        return TruncateToInt32(value - whole >= 0.5f ? double{whole} + 1.0 : double{whole});
    }
    return TruncateToInt32(whole - value >= 0.5f ? double{whole} - 1.0 : double{whole});
}

}  // namespace vorn
