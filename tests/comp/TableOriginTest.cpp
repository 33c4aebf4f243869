#include <gtest/gtest.h>

#include <string>

#include "CompFixtures.h"
#include "comp/LaserConversion.h"
#include "comp/OpenTable.h"
#include "comp/PointFile.h"
#include "comp/TableBuild.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

using fixture::Settings;
using fixture::Staircase;

// Samples rising by 20 a position on both sides, with a step of `jump` between the positions
// `at` and `at` + 1 (negative `at`: below zero, from `at` to `at` - 1).
PointList WithJump(const BuildSettings& settings, int at, int jump) {
    return Staircase(-511, 512, settings, [&](int j) {
        int value = 20 * j;
        if (at >= 0 && j > at) value += jump;
        if (at < 0 && j < at) value -= jump;
        return value;
    });
}

struct OverflowCase {
    const char* name;
    int at;    // where the jump lies
    int jump;  // in sample units
    BuildOverflow file;
    BuildOverflow calibration;
};

// R = 10 for the file variant (values in nanometres), 10000 for the calibration variant (values
// in micrometres), so a jump of 5000 is 500 R in both. Above zero the file variant's entry i is
// the step from i to i + 1, the calibration variant's the step to i from i - 1; below zero both
// pair an entry with its neighbour nearer zero.
const OverflowCase kOverflowCases[] = {
    {"everything fits", 0, 0, {}, {}},
    {"a jump above zero", 3, 5000, {3, -1}, {4, -1}},
    {"a jump below zero", -3, 5000, {-1, 1020}, {-1, 1020}},
};

TEST(BuildOverflow, NamesTheEntryWhereEachSideLeftTheRange) {
    for (const OverflowCase& c : kOverflowCases) {
        SCOPED_TRACE(c.name);
        TableEntries entries{};
        BuildOverflow overflow{7, 7};
        const BuildSettings file = Settings(10, 1);
        EXPECT_EQ(BuildFileTable(WithJump(file, c.at, c.jump), entries, file, &overflow),
                  c.file == BuildOverflow{});
        EXPECT_EQ(overflow, c.file);
        const BuildSettings calibration = Settings(10000, 1);
        overflow = {7, 7};
        EXPECT_EQ(BuildCalibrationTable(WithJump(calibration, c.at, c.jump), entries, calibration,
                                        &overflow),
                  c.calibration == BuildOverflow{});
        EXPECT_EQ(overflow, c.calibration);
    }
}

TEST(BuildOverflow, ZeroResolutionStopsBothSidesAtTheirFirstEntry) {
    TableEntries entries{};
    BuildOverflow overflow;
    EXPECT_FALSE(BuildFileTable({}, entries, Settings(0, 1), &overflow));
    EXPECT_EQ(overflow, (BuildOverflow{0, 1023}));
    EXPECT_FALSE(BuildCalibrationTable({}, entries, Settings(0, 1), &overflow));
    EXPECT_EQ(overflow, (BuildOverflow{0, 1023}));
}

TEST(BuildOverflow, SettingsThatAllowNoBuildNameNoEntry) {
    TableEntries entries{};
    BuildOverflow overflow{3, 4};
    EXPECT_FALSE(BuildFileTable({}, entries, Settings(10, 0), &overflow));
    EXPECT_EQ(overflow, BuildOverflow{});
    overflow = {3, 4};
    EXPECT_FALSE(BuildCalibrationTable({}, entries, Settings(10, 1, 0), &overflow));
    EXPECT_EQ(overflow, BuildOverflow{});
}

class Origin : public ::testing::Test {
  protected:
    Origin() {
        ClearModel(m_model);
        m_model.resolution = 10.0f;  // CN1's cleared word: factor 1, distance 8192
        m_model.selectedConnector = 1;
        m_copies = TakeConversionCopies(m_model);
    }

    static std::string RisingPointFile(int step, int count) {
        return WritePointFile(
            Staircase(0, count - 1, Settings(10, 1), [&](int j) { return step * j; }),
            RowOrder::AsListed);
    }
    static std::string Calibration(const std::string& deviation) {
        fixture::Rtl rtl;
        rtl.targets = fixture::Targets(3, 1.0);
        rtl.deviations = {"0", deviation, "0"};
        return rtl.Text();
    }

    ChannelModel m_model;
    ConversionCopies m_copies;
    WorkingTable m_table;
    LaserConversion m_conversion;
};

TEST_F(Origin, APointFileBuiltWithCn1IsTheEntriesOrigin) {
    OpenPointFile(m_table, RisingPointFile(20, 10), m_model);
    EXPECT_EQ(m_table.origin.points, TableOrigin::Points::PointFile);
    EXPECT_TRUE(m_table.origin.built);
    EXPECT_EQ(m_table.origin.overflow, BuildOverflow{});
    EXPECT_EQ(m_table.origin.builtEntries, m_table.entries);

    // Steps of 2000 R from the first position on: the positive side stops at entry 0.
    OpenPointFile(m_table, RisingPointFile(20000, 10), m_model);
    EXPECT_TRUE(m_table.origin.built);
    EXPECT_EQ(m_table.origin.overflow, (BuildOverflow{0, -1}));
    EXPECT_EQ(m_table.origin.builtEntries, m_table.entries);
}

TEST_F(Origin, APointFileReadWithAnotherConnectorIsNotTheEntriesOrigin) {
    OpenPointFile(m_table, RisingPointFile(20000, 10), m_model);
    m_model.selectedConnector = 2;
    OpenPointFile(m_table, RisingPointFile(20, 10), m_model);
    EXPECT_EQ(m_table.origin.points, TableOrigin::Points::PointFile);
    EXPECT_FALSE(m_table.origin.built);
    EXPECT_EQ(m_table.origin.overflow, BuildOverflow{});
}

TEST_F(Origin, AConversionIsTheEntriesOriginWithItsOverflow) {
    m_conversion.Convert("a.rtl", Calibration("1"), 0, m_copies, m_table);
    EXPECT_EQ(m_table.origin.points, TableOrigin::Points::Calibration);
    EXPECT_TRUE(m_table.origin.built);
    EXPECT_EQ(m_table.origin.overflow, BuildOverflow{});
    EXPECT_EQ(m_table.origin.builtEntries, m_table.entries);

    // 900 um at the second target, 1 mm = 12.2 D above zero: far beyond 127 counts of 10 nm.
    m_conversion.Convert("a.rtl", Calibration("900"), 0, m_copies, m_table);
    EXPECT_TRUE(m_table.origin.built);
    EXPECT_GE(m_table.origin.overflow.positive, 0);
    EXPECT_EQ(m_table.origin.overflow.negative, -1);
    EXPECT_EQ(m_table.origin.builtEntries, m_table.entries);
}

TEST_F(Origin, ARefusedConversionKeepsTheOrigin) {
    OpenPointFile(m_table, RisingPointFile(20, 10), m_model);
    const TableOrigin before = m_table.origin;
    m_copies.connector = 3;
    m_conversion.Convert("a.rtl", Calibration("1"), 0, m_copies, m_table);
    EXPECT_EQ(m_table.origin, before);
}

}  // namespace
}  // namespace vorn
