/*
 * Runs tables of texts through the number reader, once for integers under three sets of rules and
 * once for floats. A row holds the expected value and the offset just past the number, counted
 * from the start of the text with leading white space and sign included. A row with nullopt
 * expects a refusal, and its end is not compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "wire/LeadingNumber.h"

namespace vorn {
namespace {

constexpr NumberRules kDecimal{};
// A number out of range becomes the nearest limit instead of a refusal, and its digits still count
// as taken.
constexpr NumberRules kSaturating{.tooLarge = NumberRules::TooLarge::Saturate};
constexpr NumberRules kHex{.base = 16, .sign = false, .hexPrefix = true};

// Where the text after the number begins matters to the file readers: the next number of a line
// is read from there.
TEST(LeadingNumber, IntegersWithTheTextTheyTook) {
    // In "  42,7" two spaces and two digits put the end at 4. In "0xz" no hex digit follows the x,
    // so the number is the 0 alone and ends at 1. The lowest value is written as a subtraction
    // because 2147483648 does not fit a 32-bit int.
    const struct {
        std::string_view text;
        NumberRules rules;
        std::optional<std::int32_t> value;
        std::size_t end;
    } cases[] = {
        {"  42,7", kDecimal, 42, 4},
        {"-17 x", kDecimal, -17, 3},
        {"+5", kDecimal, 5, 2},
        {"\r\n 9", kDecimal, 9, 4},
        {"x1", kDecimal, std::nullopt, 0},
        {"-", kDecimal, std::nullopt, 0},
        {"99999999999", kDecimal, std::nullopt, 0},
        {"99999999999;", kSaturating, 2147483647, 11},
        {"-99999999999", kSaturating, -2147483647 - 1, 12},
        {"-2147483648", kDecimal, -2147483647 - 1, 11},
        {"0x1Fz", kHex, 0x1F, 4},
        {"0xz", kHex, 0, 1},
        {"-1", kHex, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadLeadingNumberAndEnd<std::int32_t>(c.text, c.rules);
        // A mismatch ends the whole test here, so the later rows do not run.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (!read) continue;
        EXPECT_EQ(read->value, *c.value);
        EXPECT_EQ(read->end, c.end);
        EXPECT_EQ(ReadLeadingNumber<std::int32_t>(c.text, c.rules), c.value);
    }
}

// A comma ends the number, so "3,5" reads as 3 and ends at 1. An overflow such as "1e999" is
// refused rather than read as infinity.
TEST(LeadingNumber, FloatsAreDecimalAndLocaleFree) {
    const struct {
        std::string_view text;
        std::optional<float> value;
        std::size_t end;
    } cases[] = {
        {"12.5um", 12.5f, 4},       {" -0.25 1", -0.25f, 6},  {".5", 0.5f, 2},
        {"inf", std::nullopt, 0},   {"nan", std::nullopt, 0}, {"+-2", std::nullopt, 0},
        {"1e999", std::nullopt, 0}, {"3,5", 3.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadLeadingNumberAndEnd<float>(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (!read) continue;
        EXPECT_FLOAT_EQ(read->value, *c.value);
        EXPECT_EQ(read->end, c.end);
    }
}

}  // namespace
}  // namespace vorn
