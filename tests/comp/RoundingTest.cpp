/*
 * Checks the two conversions to int32, TruncateToInt32 on doubles and RoundHalfAwayFromZero on
 * floats, with ordinary fractions, exact ties and inputs far outside the range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "comp/Rounding.h"

// The builds convert doubles that a wild file can push anywhere: toward zero, held at the int32
// bounds, and not-a-number as 0, never an undefined conversion.
namespace vorn {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Rounding, TruncationGoesTowardZeroAndHoldsAtTheBounds) {
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    // Half a unit inside the bound and exact in a double: the result must come from truncation,
    // one short of kMax, and not from holding at the bound.
    EXPECT_EQ(TruncateToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(TruncateToInt32(-2147483647.5), -2147483647);
    EXPECT_EQ(TruncateToInt32(1e12), kMax);
    EXPECT_EQ(TruncateToInt32(-1e12), kMin);
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(TruncateToInt32(-std::numeric_limits<double>::infinity()), kMin);
}

TEST(Rounding, NotANumberTruncatesToZero) {
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    // The sign of a NaN must not steer it to kMin.
    EXPECT_EQ(TruncateToInt32(-std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Rounding, HalfAwayFromZeroHoldsAtTheBounds) {
    // 2.5 is exact in a float, so this is a true tie; rounding to even would give 2.
    EXPECT_EQ(RoundHalfAwayFromZero(2.5f), 3);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5f), -3);
    EXPECT_EQ(RoundHalfAwayFromZero(2.4999f), 2);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.4999f), -2);
    EXPECT_EQ(RoundHalfAwayFromZero(0.0f), 0);
    EXPECT_EQ(RoundHalfAwayFromZero(1e20f), kMax);
    EXPECT_EQ(RoundHalfAwayFromZero(-1e20f), kMin);
}

}  // namespace
}  // namespace vorn
