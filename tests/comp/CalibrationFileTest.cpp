#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompFixtures.h"
#include "comp/CalibrationFile.h"
#include "comp/CompTexts.h"

namespace vorn {
namespace {

using fixture::Rtl;
using fixture::Targets;

std::vector<std::string> Deviations(int count) {
    std::vector<std::string> deviations;
    for (int i = 0; i < count; ++i) deviations.push_back(std::to_string(0.5 * i - 1.0));
    return deviations;
}

CalibrationData Previous() {
    CalibrationData previous;
    previous.targetCount = 12;
    previous.rawSpacing = 777.0f;
    previous.deviations.fill(9.0f);
    return previous;
}

void ExpectDeviations(const CalibrationData& data, int count) {
    ASSERT_EQ(data.targetCount, count);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(data.deviations[static_cast<std::size_t>(i)], 0.5f * i - 1.0f) << i;
    }
}

TEST(CalibrationFile, ReadsTheCountTheSpacingAndTheLastFieldOfEachDeviationLine) {
    Rtl rtl;
    rtl.targets = {"0.0", "5.0", "10.0"};
    rtl.deviations = {"1.5", "-2.25", "0.5  0.125"};  // the last field of the line counts
    const CalibrationFileRead read = ReadCalibrationFile(rtl.Text(), Previous());
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.data.targetCount, 3);
    EXPECT_EQ(read.data.rawSpacing, 5000.0f);
    EXPECT_EQ(read.data.deviations[0], 1.5f);
    EXPECT_EQ(read.data.deviations[1], -2.25f);
    EXPECT_EQ(read.data.deviations[2], 0.125f);
    EXPECT_EQ(read.data.deviations[3], 9.0f);  // beyond the count: untouched
}

TEST(CalibrationFile, TheTargetLinesAreSkippedFiveToALineAlsoWhenTheLastIsFull) {
    // The marker on the line right after the targets is found for every count, a full last
    // line included; a line in between changes nothing.
    for (int n : {1, 4, 5, 6, 10, 11, 15, 499, 500}) {
        for (bool spareLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << (spareLine ? " with a spare line" : ""));
            Rtl rtl;
            rtl.targets = Targets(n, 2.5);
            rtl.deviations = Deviations(n);
            if (spareLine) rtl.between = {""};
            const CalibrationFileRead read = ReadCalibrationFile(rtl.Text(), Previous());
            EXPECT_EQ(read.refusal, "");
            ExpectDeviations(read.data, n);
            if (n > 1) {
                EXPECT_EQ(read.data.rawSpacing, 2500.0f);
            }
        }
    }
}

TEST(CalibrationFile, ALastDeviationLineWithoutLineEndStillGivesItsValue) {
    Rtl rtl;
    rtl.targets = Targets(4, 1.0);
    rtl.deviations = Deviations(4);
    rtl.lastLineEnd = false;
    ExpectDeviations(ReadCalibrationFile(rtl.Text(), Previous()).data, 4);
}

TEST(CalibrationFile, ReadsThatFailKeepWhatTheLastFileGave) {
    Rtl rtl;
    rtl.targets = {"0.0"};  // no second target: the spacing stays
    rtl.deviations = {"1.0", "oops"};
    rtl.countLine = 2;
    const CalibrationFileRead read = ReadCalibrationFile(rtl.Text(), Previous());
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.data.rawSpacing, 777.0f);
    EXPECT_EQ(read.data.deviations[0], 1.0f);
    EXPECT_EQ(read.data.deviations[1], 9.0f);

    // Without the marker line the first character goes instead, and the reading slips a line:
    // the deviations move up one and "EOF::" gives no number.
    Rtl unmarked;
    unmarked.targets = Targets(3, 1.0);
    unmarked.deviations = {"1.0", "2.0", "3.0"};
    std::string text = unmarked.Text();
    text.erase(text.find("DEVIATIONS::\r\n"), 14);
    const CalibrationFileRead slipped = ReadCalibrationFile(text, Previous());
    EXPECT_EQ(slipped.data.deviations[0], 2.0f);
    EXPECT_EQ(slipped.data.deviations[1], 3.0f);
    EXPECT_EQ(slipped.data.deviations[2], 9.0f);
}

TEST(CalibrationFile, ATargetCountOutside0To500IsRefusedAndNothingIsRead) {
    struct Case {
        int count;  // on line 8; targets and deviations as many, at most 600
        bool refused;
    };
    const Case cases[] = {{0, false},   {500, false}, {501, true},
                          {-1, true},   {1023, true},  // n + 2 would pass the 1024 points
                          {-600, true}, {99999, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Rtl rtl;
        const int lines = std::min(std::max(c.count, 0), 600);
        rtl.targets = Targets(std::max(lines, 2), 1.0);
        rtl.deviations = Deviations(lines);
        rtl.countLine = c.count;
        const CalibrationFileRead read = ReadCalibrationFile(rtl.Text(), Previous());
        EXPECT_EQ(read.refusal, c.refused ? comp_text::TargetCountRefused : "");
        if (c.refused) {
            EXPECT_EQ(read.data, Previous());
        }
    }
    // An unreadable count falls back on the working table's point count, checked the same way.
    CalibrationData full = Previous();
    full.targetCount = 1024;
    EXPECT_EQ(ReadCalibrationFile("short", full).refusal, comp_text::TargetCountRefused);
}

TEST(CalibrationFile, TheLabelShortensPathsOfMoreThan50Characters) {
    const std::string fifty(50, 'p');
    EXPECT_EQ(FileLabel(fifty), fifty);
    const std::string path = "/home/operator/calibration/axis-x/2024-05-17/run-3.rtl";
    ASSERT_EQ(path.size(), 54u);
    const std::string label = FileLabel(path);
    EXPECT_EQ(label, path.substr(0, 23) + "...." + path.substr(path.size() - 23));
    EXPECT_EQ(label.size(), 50u);
    const std::string fiftyOne = std::string(51, 'a');
    EXPECT_EQ(FileLabel(fiftyOne), std::string(23, 'a') + "...." + std::string(23, 'a'));

    // Characters, not bytes: Hangul folder names are neither split nor shortened early.
    std::string hangul;
    for (int i = 0; i < 50; ++i) hangul += "측";
    EXPECT_EQ(FileLabel(hangul), hangul);
    std::string head;
    std::string tail;
    for (int i = 0; i < 23; ++i) head += "가", tail += "나";
    EXPECT_EQ(FileLabel(head + "다다다다다" + tail), head + "...." + tail);
}

}  // namespace
}  // namespace vorn
