/*
 * Tests the way from calibration file text to a working table: the targets and the offset give
 * point positions, the deviations give rounded values, and a build turns these points into table
 * entries. The fixture keeps one converter, one table and one set of connector settings for a
 * whole test, so a second Convert starts from what the first left. Several tests rely on this to
 * show what a refused or partly unreadable file leaves alone. The free functions for the position
 * shift and for taking the settings from a channel model are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CompFixtures.h"
#include "comp/CompTexts.h"
#include "comp/LaserConversion.h"
#include "comp/PointFile.h"
#include "comp/TableBuild.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

using fixture::Rtl;
using fixture::Targets;

class Conversion : public ::testing::Test {
  protected:
    Conversion() {
        m_copies.resolution = 10.0f;
        m_copies.connector = 1;
        m_copies.factor = 1;
        m_copies.distance = 8192;
        // A fill other than zero makes it visible when a refused conversion clears or rebuilds the
        // entries.
        m_table.entries.fill(3);
    }

    LaserConversion::Outcome Convert(const std::string& text, std::int32_t offset = 0) {
        return m_conversion.Convert("/data/x.rtl", text, offset, m_copies, m_table);
    }

    // The number of targets and the deviations are given separately; the tests here pass one
    // deviation per target.
    static std::string File(int targets, double stepMillimetres,
                            const std::vector<std::string>& deviations) {
        Rtl rtl;
        rtl.targets = Targets(targets, stepMillimetres);
        rtl.deviations = deviations;
        return rtl.Text();
    }

    ConversionCopies m_copies;
    WorkingTable m_table;
    LaserConversion m_conversion;
};

TEST_F(Conversion, PositionsRunASpacingApartWithAPointBeforeAndAfterTheTargets) {
    const LaserConversion::Outcome outcome = Convert(File(4, 5.0, {"0", "0", "0", "0"}));
    EXPECT_EQ(outcome.refusal, "");
    EXPECT_TRUE(outcome.built);
    EXPECT_EQ(m_table.pointSpacing, 5000);
    ASSERT_EQ(m_table.points.count, 6);
    const std::vector<int> positions(m_table.points.positions.begin(),
                                     m_table.points.positions.begin() + 6);
    // Point i lies at (i - 1) x 5000, so the four targets take indexes 1 to 4, with -5000 before
    // them and 20000 after.
    EXPECT_EQ(positions, (std::vector<int>{-5000, 0, 5000, 10000, 15000, 20000}));
}

TEST_F(Conversion, TheOffsetShiftsEveryPosition) {
    m_copies.resolution = 50.0f;
    Convert(File(2, 5.0, {"0", "0"}), 1000);
    const std::vector<int> positions(m_table.points.positions.begin(),
                                     m_table.points.positions.begin() + 4);
    // The shift is 1000 x 50 / 100 = 500, added to -5000, 0, 5000 and 10000.
    EXPECT_EQ(positions, (std::vector<int>{-4500, 500, 5500, 10500}));
    EXPECT_EQ(m_conversion.Offset(), 1000);
}

TEST(PositionShift, IsTheOffsetTimesTheResolutionOver100Truncated) {
    struct Case {
        std::int32_t offset;
        float resolution;
        std::int32_t shift;
    };
    // Truncation goes toward zero: -7 x 15 / 100 = -1.05 gives -1, where rounding down would give
    // -2. The last case would be ten times the 32-bit maximum and is held at that maximum.
    const Case cases[] = {
        {1000, 50.0f, 500},
        {-1000, 50.0f, -500},
        {7, 15.0f, 1},  // 1.05
        {-7, 15.0f, -1},
        {3, 10.0f, 0},
        {std::numeric_limits<std::int32_t>::max(), 1000.0f,
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionShift(c.offset, c.resolution), c.shift) << c.offset;
    }
}

TEST_F(Conversion, DeviationsRoundHalfAwayFromZeroAndTheEndsRepeatTheirNeighbours) {
    Convert(File(3, 1.0, {"2.5", "-2.5", "2.4999"}));
    ASSERT_EQ(m_table.points.count, 5);
    const std::vector<int> values(m_table.points.values.begin(), m_table.points.values.begin() + 5);
    // The three targets give 3, -3 and 2; the added first point repeats the 3 and the added last
    // point the 2.
    EXPECT_EQ(values, (std::vector<int>{3, 3, -3, 2, 2}));
}

TEST_F(Conversion, TheTableIsTheCalibrationBuildOfTheConvertedPoints) {
    // Deviations rising 2 um per target: about 164 nm per table position of 81.92 um.
    std::vector<std::string> deviations;
    for (int i = 0; i < 60; ++i) deviations.push_back(std::to_string(2 * i));
    const std::string text = File(60, 1.0, deviations);
    std::vector<TableEntries> built;
    // The factor must not influence the entries: all four runs have to give the same table.
    for (int factor : {1, 2, 4, 8}) {
        m_copies.factor = factor;
        const LaserConversion::Outcome outcome = Convert(text);
        EXPECT_TRUE(outcome.built) << factor;
        EXPECT_EQ(outcome.label, "/data/x.rtl");
        built.push_back(m_table.entries);
    }
    TableEntries expected{};
    // Built directly from the points the last run left in m_table, as a reference for what Convert
    // stored.
    ASSERT_TRUE(BuildCalibrationTable(m_table.points, expected, fixture::Settings(10, 1)));
    // If the reference were all zeros, the comparison below would also pass for a build that
    // yields nothing.
    EXPECT_NE(expected, TableEntries{});
    for (const TableEntries& entries : built) EXPECT_EQ(entries, expected);
}

TEST_F(Conversion, AnOverflowingBuildShowsOpenDataErrorWithThePointsConverted) {
    // A rise of 900 um over a 1000 um spacing is about 73728 nm per table position of 81.92 um.
    // Divided by the resolution of 10 that is about 7373, far more than the 127 a signed 8-bit
    // entry can hold.
    const LaserConversion::Outcome outcome = Convert(File(3, 1.0, {"0", "900", "0"}));
    EXPECT_EQ(outcome.refusal, "");
    EXPECT_FALSE(outcome.built);
    EXPECT_EQ(outcome.label, comp_text::ConversionFailed);
    // The failure text appears only in the outcome's label; the converter still keeps the label of
    // the file. A failed build is not a refusal either, so the converted points stay in the table.
    EXPECT_EQ(m_conversion.FileLabelText(), "/data/x.rtl");
    EXPECT_EQ(m_table.points.count, 5);
    EXPECT_EQ(m_table.points.values[2], 900);
}

TEST_F(Conversion, Cn3AndCn4AreRefusedAndNothingChanges) {
    // A successful conversion first, so that the table and the last file hold something a refused
    // call could damage. Its offset is 0, while the refused calls pass 9.
    Convert(File(2, 1.0, {"1", "2"}));
    const WorkingTable before = m_table;
    const CalibrationData lastFile = m_conversion.LastFile();
    for (int connector : {3, 4}) {
        m_copies.connector = connector;
        const LaserConversion::Outcome outcome = Convert(File(3, 2.0, {"4", "5", "6"}), 9);
        EXPECT_EQ(outcome.refusal, comp_text::TableConnectorOnly);
        EXPECT_FALSE(outcome.built);
        EXPECT_EQ(m_table, before);
        EXPECT_EQ(m_conversion.LastFile(), lastFile);
        EXPECT_EQ(m_conversion.Offset(), 0);
    }
}

TEST_F(Conversion, ARefusedFileChangesNothing) {
    const WorkingTable before = m_table;
    Rtl rtl;
    // One target more than the 500 allowed.
    rtl.targets = Targets(501, 1.0);
    rtl.deviations = std::vector<std::string>(501, "1");
    const LaserConversion::Outcome outcome =
        m_conversion.Convert("/a.rtl", rtl.Text(), 5, m_copies, m_table);
    EXPECT_EQ(outcome.refusal, comp_text::TargetCountRefused);
    EXPECT_EQ(m_table, before);
    EXPECT_EQ(m_conversion.FileLabelText(), "");
    EXPECT_EQ(m_conversion.LastFile(), CalibrationData{});
}

TEST_F(Conversion, AFailedDeviationReadFallsBackOnTheLastFile) {
    Convert(File(3, 1.0, {"1", "2", "3"}));
    Convert(File(3, 1.0, {"7", "8", "-"}));
    const std::vector<int> values(m_table.points.values.begin(), m_table.points.values.begin() + 5);
    // "-" gives no number, so the third deviation keeps the 3 of the first file, and the added
    // last point repeats it.
    EXPECT_EQ(values, (std::vector<int>{7, 7, 8, 3, 3}));
}

TEST_F(Conversion, MakeFileWritesTheTwoExtraPointsToo) {
    Convert(File(3, 5.0, {"1", "2", "3"}));
    const std::string text = WritePointFile(m_table.points, RowOrder::AsListed);
    // Three targets make five rows. The first lies one spacing before zero with the first
    // deviation, the fifth at 3 x 5000 = 15000 with the last.
    EXPECT_NE(text.find("Line: ,5\r\n"), std::string::npos);
    EXPECT_NE(text.find("1                 ,-5000                 ,1\r\n"), std::string::npos);
    EXPECT_NE(text.find("5                 ,15000                 ,3\r\n"), std::string::npos);
}

// A level deviation of 1 um is 1000 nm at every table position, up and down from zero; entries 0
// and 1023 take it whole, every other step is 0. R = 12.9 is built as 12: 1000 / 12 + 0.5
// truncates to 83, where 13 would give 77.
TEST_F(Conversion, TheBuildTakesTheResolutionTruncated) {
    m_copies.resolution = 12.9f;
    const LaserConversion::Outcome outcome = Convert(File(2, 5.0, {"1", "1"}));
    ASSERT_TRUE(outcome.built);
    TableEntries expected{};
    expected[0] = 83;
    expected[1023] = 83;
    EXPECT_EQ(m_table.entries, expected);
}

TEST_F(Conversion, ThePointSpacingIsRoundedHalfAwayFromZero) {
    struct Case {
        const char* second;  // the second target in mm; the first is 0
        int spacing;
    };
    // (second - first) x 1000 in single precision: 2.5 and 4.5 exactly, 2.4 and 2.6 nearly.
    const Case cases[] = {
        {"0.0025", 3}, {"-0.0025", -3}, {"0.0045", 5}, {"-0.0045", -5},
        {"0.0024", 2}, {"-0.0024", -2}, {"0.0026", 3}, {"-0.0026", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Rtl rtl;
        rtl.targets = {"0.0", c.second};
        rtl.deviations = {"0", "0"};
        Convert(rtl.Text());
        EXPECT_EQ(m_table.pointSpacing, c.spacing);
        ASSERT_EQ(m_table.points.count, 4);
        const std::vector<int> positions(m_table.points.positions.begin(),
                                         m_table.points.positions.begin() + 4);
        // Positions are multiples of the rounded spacing, not of the raw one: 2.5 um gives 3 and a
        // last position of 6, not 5. A negative spacing runs the other way, as in 3, 0, -3, -6.
        EXPECT_EQ(positions, (std::vector<int>{-c.spacing, 0, c.spacing, 2 * c.spacing}));
    }
}

TEST(ConversionCopies, AreTakenForCn1OrCn2AndTheCurrentCountStaysLive) {
    ChannelModel model;
    ClearModel(model);
    model.resolution = 20.0f;
    SetCompensationWord(model, 2, (2 << 3) | (1 << 5));
    model.selectedConnector = 2;
    const ConversionCopies copies = TakeConversionCopies(model);
    EXPECT_EQ(copies.resolution, 20.0f);
    EXPECT_EQ(copies.connector, 2);
    EXPECT_EQ(copies.factor, 4);
    EXPECT_EQ(copies.distance, 16384);
    // Set after the copies were taken, so CurrentCount can only find -1234 by reading the model
    // itself.
    model.connector(2).positionCount = -1234;
    model.resolution = 99.0f;  // the copies keep what they took
    EXPECT_EQ(CurrentCount(model, copies), -1234);
    EXPECT_EQ(copies.resolution, 20.0f);

    model.selectedConnector = 3;
    const ConversionCopies cn3 = TakeConversionCopies(model);
    EXPECT_EQ(cn3.factor, 0);
    EXPECT_EQ(cn3.distance, 0);
    // No value rather than 0, which would look like a real count.
    EXPECT_EQ(CurrentCount(model, cn3), std::nullopt);
}

}  // namespace
}  // namespace vorn
