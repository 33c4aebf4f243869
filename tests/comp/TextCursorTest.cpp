#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "comp/TextCursor.h"

namespace vorn {
namespace {

TEST(TextCursor, DropThroughRemovesUpToAndIncludingTheSeparatorOrNothing) {
    TextCursor cursor("a,b,c\nd");
    cursor.DropThrough(',');
    EXPECT_EQ(cursor.Rest(), "b,c\nd");
    cursor.DropThrough(';');
    EXPECT_EQ(cursor.Rest(), "b,c\nd");
    cursor.DropThroughLineFeeds(1);
    EXPECT_EQ(cursor.Rest(), "d");
    cursor.DropThroughLineFeeds(3);  // no line feed left: nothing more goes
    EXPECT_EQ(cursor.Rest(), "d");
    cursor.Drop(5);
    EXPECT_TRUE(cursor.AtEnd());
}

TEST(TextCursor, TakeLineKeepsTheCarriageReturnAndCountsALastLineWithoutLineFeed) {
    TextCursor cursor("one\r\ntwo\n\nlast");
    EXPECT_EQ(cursor.TakeLine(), "one\r");
    EXPECT_EQ(cursor.TakeLine(), "two");
    EXPECT_EQ(cursor.TakeLine(), "");
    EXPECT_EQ(cursor.TakeLine(), "last");
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.TakeLine(), "");
}

TEST(TextCursor, DropLineGoesToTheEndWhenNoLineFeedFollows) {
    TextCursor cursor("a\nb");
    cursor.DropLine();
    EXPECT_EQ(cursor.Rest(), "b");
    cursor.DropLine();
    EXPECT_TRUE(cursor.AtEnd());
}

struct IntCase {
    std::string text;
    bool read;
    std::int32_t value;
};

TEST(TextCursor, ReadIntIsPercentDAndAFailedReadKeepsTheTarget) {
    const IntCase cases[] = {
        {"42", true, 42},
        {"  \r\n\t-17 ,x", true, -17},  // white space, line ends included, is skipped
        {"+8abc", true, 8},
        {"007", true, 7},
        {"99999999999", true, std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", true, std::numeric_limits<std::int32_t>::min()},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"x12", false, 555},
        {"- 5", false, 555},
        {"+-5", false, 555},
        {"", false, 555},
        {"   ", false, 555},
    };
    for (const IntCase& c : cases) {
        std::int32_t target = 555;
        EXPECT_EQ(TextCursor(c.text).ReadInt(target), c.read) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }
}

TEST(TextCursor, AReadRemovesNothing) {
    TextCursor cursor("12 34");
    std::int32_t first = 0;
    ASSERT_TRUE(cursor.ReadInt(first));
    EXPECT_EQ(cursor.Rest(), "12 34");
}

struct FloatCase {
    std::string text;
    bool read;
    float value;
};

TEST(TextCursor, ReadFloatTakesDecimalNumbersOnly) {
    const FloatCase cases[] = {
        {"1.5", true, 1.5f},     {" -0.25\r", true, -0.25f}, {"+3", true, 3.0f},
        {".5", true, 0.5f},      {"-.5", true, -0.5f},       {"2.", true, 2.0f},
        {"1e3x", true, 1000.0f}, {"7,5", true, 7.0f},  // a comma is no decimal point
        {"inf", false, 9.0f},    {"nan", false, 9.0f},       {".", false, 9.0f},
        {"abc", false, 9.0f},    {"1e99", false, 9.0f},  // beyond a float
        {"", false, 9.0f},
    };
    for (const FloatCase& c : cases) {
        float target = 9.0f;
        EXPECT_EQ(TextCursor(c.text).ReadFloat(target), c.read) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }
}

TEST(TextCursor, WordThenIntNeedsBoth) {
    std::int32_t n = -1;
    EXPECT_TRUE(TextCursor("  Targets:   12\r\n").ReadWordThenInt(n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(TextCursor("Targets:\t7").ReadWordThenInt(n));
    EXPECT_EQ(n, 7);
    EXPECT_FALSE(TextCursor("Number of targets 9").ReadWordThenInt(n));
    EXPECT_FALSE(TextCursor("15").ReadWordThenInt(n));  // the number is taken as the word
    EXPECT_FALSE(TextCursor("").ReadWordThenInt(n));
    EXPECT_EQ(n, 7);
}

TEST(TextCursor, TwoFloatsAreReadTogetherOrNotAtAll) {
    float a = -1.0f;
    float b = -1.0f;
    EXPECT_TRUE(TextCursor("0.000  5.000  10.000").ReadTwoFloats(a, b));
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 5.0f);
    a = b = -1.0f;
    EXPECT_FALSE(TextCursor("1.0\r\n").ReadTwoFloats(a, b));
    EXPECT_FALSE(TextCursor("1.0 x").ReadTwoFloats(a, b));
    EXPECT_EQ(a, -1.0f);
    EXPECT_EQ(b, -1.0f);
}

// The cursor remembers its last scans; what it remembers must never answer for a place the scan
// did not cover.
TEST(TextCursor, ScansRememberedStillFindTheNextSeparatorAndNumber) {
    TextCursor cursor("a,b,c\n,d");
    cursor.DropThrough(',');
    cursor.DropThrough(',');  // past the first comma found: the next one, not that one again
    EXPECT_EQ(cursor.Rest(), "c\n,d");
    cursor.DropThrough(';');
    cursor.DropThroughLineFeeds(1);
    cursor.DropThrough(';');  // none after a drop either
    EXPECT_EQ(cursor.Rest(), ",d");
    cursor.DropThrough(',');
    EXPECT_EQ(cursor.Rest(), "d");

    // More separators in turn than the cursor keeps searches for.
    TextCursor many("1a2b3c4d5e6a7b");
    for (const char separator : std::string("abcdeab")) many.DropThrough(separator);
    EXPECT_EQ(many.Rest(), "");

    // White space remembered from one read does not carry a later read past a number.
    TextCursor numbers("  1  2\n\n\n   3");
    std::int32_t n = 0;
    ASSERT_TRUE(numbers.ReadInt(n));
    EXPECT_EQ(n, 1);
    numbers.Drop(3);
    ASSERT_TRUE(numbers.ReadInt(n));
    EXPECT_EQ(n, 2);
    numbers.DropLine();
    ASSERT_TRUE(numbers.ReadInt(n));  // from the first of the blank lines
    EXPECT_EQ(n, 3);
    numbers.DropLine();
    ASSERT_TRUE(numbers.ReadInt(n));  // from within the same blanks
    EXPECT_EQ(n, 3);
    float a = 0.0f;
    float b = 0.0f;
    EXPECT_FALSE(numbers.ReadTwoFloats(a, b));
}

}  // namespace
}  // namespace vorn
