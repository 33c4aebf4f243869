/*
 * Checks the text form of a point list in both directions: WritePointFile against exact expected
 * bytes, and ReadPointFile against texts that are well formed, loosely formed, short or out of
 * range. Reading takes the numbers that follow commas on fixed lines, then as many rows as the
 * count announces. The caller also passes the previous mode and count, which stand in where the
 * text holds no readable number. A count outside the list is reported as a refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "comp/CompTexts.h"
#include "comp/PointFile.h"

namespace vorn {
namespace {

// Fills a list row by row. The count goes up only in the second assignment, so a position and its
// value land at the same index.
PointList List(std::initializer_list<std::pair<std::int32_t, std::int32_t>> rows) {
    PointList points;
    for (const auto& [position, value] : rows) {
        points.positions[static_cast<std::size_t>(points.count)] = position;
        points.values[static_cast<std::size_t>(points.count++)] = value;
    }
    return points;
}

// The fixed text around the count line and the rows is kept here once, so the writing tests
// compare whole files and the reading tests can vary only the count or the rows.
const std::string kHeader =
    "mode:Normal(0)Cross(1) ,0\r\n"
    "Table code: ,111\r\n"
    "\r\n";
const std::string kColumns =
    "\r\n"
    "No.                ,Position(um)               ,Value(um)\r\n"
    "---------------------------------------------------------\r\n";
const std::string kEnd =
    "---------------------------------------------------------\r\n"
    "EOF::\r\n";

// Reversing takes the last point first and negates both numbers: 5000 with 3 becomes row 1 as
// -5000 with -3. Positions therefore still ascend, and the row numbers start from 1 in either
// order.
TEST(PointFile, WritesTheHeaderRowsAndEndByteForByteInEitherOrder) {
    const PointList points = List({{-5000, 1}, {0, 2}, {5000, 3}});
    struct Case {
        RowOrder order;
        std::string rows;
    };
    const Case cases[] = {
        {RowOrder::AsListed,
         "1                 ,-5000                 ,1\r\n"
         "2                 ,0                 ,2\r\n"
         "3                 ,5000                 ,3\r\n"},
        // "Make file" answered No: backwards, with positions and values negated.
        {RowOrder::Reversed,
         "1                 ,-5000                 ,-3\r\n"
         "2                 ,0                 ,-2\r\n"
         "3                 ,5000                 ,-1\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritePointFile(points, c.order),
                  kHeader + "Line: ,3\r\n" + kColumns + c.rows + kEnd);
    }
    // The most negative value has an opposite in the file too.
    const PointList extreme = List({{std::numeric_limits<std::int32_t>::min(), 0}});
    // The opposite of the lowest 32-bit value is 2147483648, which does not fit in 32 bits, so the
    // negation has to be done in a wider type.
    EXPECT_NE(WritePointFile(extreme, RowOrder::Reversed).find("1                 ,2147483648"),
              std::string::npos);
}

TEST(PointFile, AnEmptyListWritesNoRows) {
    EXPECT_EQ(WritePointFile(PointList{}, RowOrder::AsListed),
              kHeader + "Line: ,0\r\n" + kColumns + kEnd);
}

TEST(PointFile, WhatIsWrittenReadsBackTheSame) {
    PointList points;
    points.count = TablePoints;  // the full list is longer than a single read of 8192 bytes
    for (std::size_t k = 0; k < TablePoints; ++k) {
        points.positions[k] = static_cast<std::int32_t>(k * 977) - 400000;
        points.values[k] = static_cast<std::int32_t>(k % 37) - 18;
    }
    const std::string text = WritePointFile(points, RowOrder::AsListed);
    ASSERT_GT(text.size(), 8192u);
    // The previous mode 5 and count 9 differ from what the file says, so getting mode 0 and the
    // full list back shows that both were read from the text.
    const PointFileRead read = ReadPointFile(text, 5, 9);
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.mode, 0);
    EXPECT_EQ(read.points, points);
}

// The count of 2 is found in front of the word "points" and stops the reading before the third
// row. In a row the first two numbers after commas count, so the 999 is ignored, and spaces before
// a number are skipped.
TEST(PointFile, ReadsOnlyTheNumbersAfterTheCommas) {
    // Lines 2, 3 and 5 may hold anything; the rows' first fields vanish with their commas.
    const std::string text =
        "mode:Normal(0)Cross(1) ,1\n"
        "whatever, 77\n"
        "also, 88\n"
        "Line: , 2 points\n"
        "anything\n"
        "No.;Position;Value\n"
        "----\n"
        "a ,100 ,-7 ,999\n"
        "b , 200,  8\n"
        "3 ,300 ,9\n"
        "EOF::";
    const PointFileRead read = ReadPointFile(text, 0, 0);
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.mode, 1);
    EXPECT_EQ(read.points, List({{100, -7}, {200, 8}}));
}

// Without the padding before the commas the fields still come out the same, because the commas and
// not the columns separate them.
TEST(PointFile, ACsvFileLaidOutTheSameWayReadsIdentically) {
    const std::string csv =
        "mode:Normal(0)Cross(1),0\r\nTable code:,111\r\n\r\nLine:,2\r\n\r\n"
        "No.,Position(um),Value(um)\r\n---\r\n1,-10,4\r\n2,10,5\r\n---\r\nEOF::\r\n";
    const PointFileRead read = ReadPointFile(csv, 0, 0);
    EXPECT_EQ(read.points, List({{-10, 4}, {10, 5}}));
}

// The announced count decides the length of the list even when rows are missing: four points with
// two rows present leave the last two at 0.
TEST(PointFile, MissingRowsAreZeroAndUnreadableNumbersKeepThePreviousCountAndMode) {
    // Four points announced, two present.
    const std::string shortText = kHeader + "Line: ,4\r\n" + kColumns + "1 ,5 ,6\r\n2 ,7 ,8\r\n";
    const PointFileRead read = ReadPointFile(shortText, 0, 0);
    EXPECT_EQ(read.points.count, 4);
    EXPECT_EQ(read.points.positions[1], 7);
    EXPECT_EQ(read.points.positions[2], 0);
    EXPECT_EQ(read.points.values[3], 0);

    // A last row without a line end is read once: the points after it stay 0.
    const std::string noLineEnd = kHeader + "Line: ,3\r\n" + kColumns + "1 ,5 ,6\r\n2 ,7 ,8";
    const PointFileRead once = ReadPointFile(noLineEnd, 0, 0);
    EXPECT_EQ(once.points, List({{5, 6}, {7, 8}, {0, 0}}));

    // No number after the commas: mode and count stay as they were.
    const std::string unreadable =
        "mode: ,x\r\nTable code: ,111\r\n\r\nLine: ,n\r\n\r\nNo.\r\n---\r\n1 ,5 ,6\r\n2 ,7 ,8\r\n";
    // The previous count of 1 applies here, so only the first of the two rows is taken, and the
    // previous mode 3 is kept.
    const PointFileRead kept = ReadPointFile(unreadable, 3, 1);
    EXPECT_EQ(kept.mode, 3);
    EXPECT_EQ(kept.points, List({{5, 6}}));
}

// 0 and 1024 are the accepted ends of the range, and 1025 and -1 lie just outside it. The last
// count is too large for 32 bits and must be refused too, not wrapped into the range.
TEST(PointFile, APointCountOutsideTheListIsRefused) {
    struct Case {
        std::string count;
        bool refused;
    };
    const Case cases[] = {
        {"1024", false}, {"0", false}, {"1025", true}, {"-1", true}, {"99999999999", true}};
    for (const Case& c : cases) {
        const std::string text = kHeader + "Line: ," + c.count + "\r\n" + kColumns + "1 ,5 ,6\r\n";
        const PointFileRead read = ReadPointFile(text, 2, 3);
        EXPECT_EQ(read.refusal, c.refused ? comp_text::PointCountRefused : "") << c.count;
    }
    // The previous count stands in for an unreadable one and is refused the same way.
    EXPECT_EQ(ReadPointFile("no commas at all", 0, 2000).refusal, comp_text::PointCountRefused);
}

}  // namespace
}  // namespace vorn
