/*
 * Separates texts that are read without a refusal yet hold no points from real point files. The
 * text of a case goes through ReadPointFile, and MissingPoints turns the result into a message:
 * one for a missing point count, another for a count with no points behind it, and an empty one
 * when there are points.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "comp/CompTexts.h"
#include "comp/PointFile.h"
#include "comp/PointFileCheck.h"
#include "comp/TableReport.h"

namespace vorn {
namespace {

// Three lines, the last one blank, so that the count added by WithRows lands on the fourth line,
// where it is read.
const std::string kHeader = "mode: ,0\r\nTable code: ,111\r\n\r\n";
const std::string kColumns = "\r\nNo. ,Position(um) ,Value(um)\r\n-----\r\n";

// The count is written as given and not matched to the rows, so a case can announce 4 points and
// list 1.
std::string WithRows(int count, const std::string& rows) {
    return kHeader + "Line: ," + std::to_string(count) + "\r\n" + kColumns + rows;
}

// A table report with entries on both sides, as a download writes it.
std::string Report() {
    TableEntries entries{};
    entries[0] = 5;
    entries[1] = -3;
    entries[1023] = 7;
    return WriteTableReport(entries);
}

PointList TwoPoints() {
    PointList points;
    points.count = 2;
    points.positions = {-100, 100};
    points.values = {4, -4};
    return points;
}

struct CheckCase {
    // Becomes the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation, as GoogleTest requires.
    const char* name;
    std::string text;
    std::string_view missing;  // empty: the file holds points
};

class PointFileCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PointFileCheck, TellsAFileWithoutPointsFromAPointFile) {
    const CheckCase& c = GetParam();
    const PointFileRead read = ReadPointFile(c.text, 0, 0);
    ASSERT_EQ(read.refusal, "");
    EXPECT_EQ(MissingPoints(read), c.missing);
}

// What counts is that a position or a value could be read, not that it differs from 0: "1 ,0 ,0"
// is a point, "a ,b ,c" is none.
INSTANTIATE_TEST_SUITE_P(
    Files, PointFileCheck,
    ::testing::Values(
        CheckCase{"Empty", "", comp_text::NoPointCount},
        CheckCase{"OtherText", "name,age\nbob,forty\n", comp_text::NoPointCount},
        CheckCase{"LinesWithoutACount", kHeader + "Line: ,n\r\n" + kColumns + "1 ,5 ,6\r\n",
                  comp_text::NoPointCount},
        // Its fourth line's "1, 0x9002" reads as a count of 0.
        CheckCase{"TableReport", Report(), comp_text::NoPoints},
        CheckCase{"NoPointListed", WritePointFile(PointList{}, RowOrder::AsListed),
                  comp_text::NoPoints},
        CheckCase{"RowsMissing", WithRows(3, ""), comp_text::NoPoints},
        CheckCase{"RowsWithoutNumbers", WithRows(2, "a ,b ,c\r\nd ,e ,f\r\n"), comp_text::NoPoints},
        CheckCase{"PointFile", WritePointFile(TwoPoints(), RowOrder::AsListed), ""},
        CheckCase{"OnePointAtZero", WithRows(1, "1 ,0 ,0\r\n"), ""},
        CheckCase{"OnlyAPosition", WithRows(1, "1 ,250 ,\r\n"), ""},
        CheckCase{"OnlyAValue", WithRows(1, "1 , ,-9\r\n"), ""},
        // Fewer rows than announced still hold points; the missing ones are 0.
        CheckCase{"ShortOfItsCount", WithRows(4, "1 ,5 ,6\r\n"), ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vorn
