#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CompFixtures.h"
#include "comp/CompTexts.h"
#include "comp/LaserConversion.h"
#include "comp/OpenTable.h"
#include "comp/PointFile.h"
#include "comp/TableBuild.h"
#include "comp/TableMemoryFile.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

class OpenTable : public ::testing::Test {
  protected:
    OpenTable() {
        ClearModel(m_model);
        m_model.resolution = 10.0f;  // CN1's cleared word: factor 1, distance 8192
        m_model.selectedConnector = 1;
        m_table.mode = 4;
        m_table.points.count = 2;
        m_table.points.values[0] = 77;
        m_table.entries.fill(11);
    }

    // The points of samples rising by `step` per table position, `count` positions long.
    static PointList Rising(int step, int count) {
        return fixture::Staircase(0, count - 1, fixture::Settings(10, 1),
                                  [&](int j) { return step * j; });
    }
    // Those points as a point file.
    static std::string RisingFile(int step, int count) {
        return WritePointFile(Rising(step, count), RowOrder::AsListed);
    }

    ChannelModel m_model;
    WorkingTable m_table;
};

TEST_F(OpenTable, APointFileWithCn1SelectedReplacesThePointsAndBuildsTheEntries) {
    const std::string text = RisingFile(20, 20);
    const OpenResult result = OpenPointFile(m_table, text, m_model);
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(result.openViewer);
    EXPECT_EQ(m_table.mode, 0);
    EXPECT_EQ(m_table.points, Rising(20, 20));
    // Steps of 20 over R = 10 up to position 18; 19 is the last point, not covered: flat from
    // there, and nothing below zero.
    TableEntries expected{};
    for (int i = 0; i < 18; ++i) expected[static_cast<std::size_t>(i)] = 2;
    EXPECT_EQ(m_table.entries, expected);
}

TEST_F(OpenTable, APointFileWithAnotherConnectorSelectedLeavesTheEntries) {
    for (int connector : {2, 3, 4}) {
        SCOPED_TRACE(connector);
        m_model.selectedConnector = connector;
        WorkingTable table = m_table;
        const std::string text = RisingFile(20, 5);
        const OpenResult result = OpenPointFile(table, text, m_model);
        EXPECT_EQ(result.message, "");
        EXPECT_TRUE(result.openViewer);
        EXPECT_EQ(table.points, Rising(20, 5));
        EXPECT_EQ(table.entries, m_table.entries);
    }
}

// A step of 2000 at resolution 10 asks for an entry of 200, above the limit of 127, so the very
// first entry fails. The build had already cleared the old 11s, which leaves the entries all zero.
TEST_F(OpenTable, ABuildThatOverflowsShowsFailAndKeepsWhatItWrote) {
    const OpenResult result = OpenPointFile(m_table, RisingFile(2000, 5), m_model);
    EXPECT_EQ(result.message, comp_text::BuildFailed);
    EXPECT_FALSE(result.openViewer);
    EXPECT_EQ(m_table.points.count, 5);  // the point list stays as read
    EXPECT_EQ(m_table.entries, TableEntries{});
}

TEST_F(OpenTable, AResolutionThatTruncatesToZeroFails) {
    // Pitch 0.5 um with the divisor 800 of "x100": R = 0.625, truncated to 0.
    m_model.unitTypeCode = 1;
    m_model.interpolationCode = 0;
    RecomputeResolution(m_model, "0.5");
    // Confirms that the resolution itself is not zero, so the failure below comes from its
    // truncation to an integer.
    EXPECT_FLOAT_EQ(m_model.resolution, 0.625f);
    const OpenResult result = OpenPointFile(m_table, RisingFile(20, 5), m_model);
    EXPECT_EQ(result.message, comp_text::BuildFailed);
    EXPECT_EQ(m_table.entries, TableEntries{});
}

TEST_F(OpenTable, APointFileInMicrometresThatBuildsOnlyZerosSaysSoAndIsStillShown) {
    m_model.resolution = 200.0f;  // a pitch of 20 um at x800
    // "Make file" after a conversion: deviations of up to 20 um, kept in micrometres.
    fixture::Rtl rtl;
    rtl.targets = fixture::Targets(4, 5.0);
    rtl.deviations = {"0", "20", "-15", "5"};
    WorkingTable converted;
    LaserConversion conversion;
    ASSERT_TRUE(
        conversion.Convert("a.rtl", rtl.Text(), 0, TakeConversionCopies(m_model), converted).built);
    const std::string made = WritePointFile(converted.points, RowOrder::AsListed);

    const OpenResult result = OpenPointFile(m_table, made, m_model);
    EXPECT_EQ(result.message, comp_text::EveryEntryZero);
    EXPECT_TRUE(result.openViewer);
    EXPECT_EQ(m_table.points, converted.points);
    EXPECT_EQ(m_table.entries, TableEntries{});

    // The same points in nanometres, as the build reads them, make a table and no box.
    PointList nanometres = converted.points;
    for (std::int32_t& value : nanometres.values) value *= 1000;
    const OpenResult scaled =
        OpenPointFile(m_table, WritePointFile(nanometres, RowOrder::AsListed), m_model);
    EXPECT_EQ(scaled.message, "");
    EXPECT_NE(m_table.entries, TableEntries{});

    // Points that ask for nothing, and a file read without a build, say nothing either.
    EXPECT_EQ(OpenPointFile(m_table, RisingFile(0, 5), m_model).message, "");
    EXPECT_EQ(m_table.entries, TableEntries{});
    m_model.selectedConnector = 2;
    EXPECT_EQ(OpenPointFile(m_table, made, m_model).message, "");
}

TEST_F(OpenTable, ARefusedPointFileChangesNothing) {
    const WorkingTable before = m_table;
    // The text announces mode 1 and a valid row as well as 1025 points, so the comparison also
    // shows that neither the mode nor the row is taken over when the count is refused.
    const std::string text = "mode ,1\r\n\r\n\r\nLine: ,1025\r\n\r\nNo.\r\n---\r\n1 ,5 ,6\r\n";
    const OpenResult result = OpenPointFile(m_table, text, m_model);
    EXPECT_EQ(result.message, comp_text::PointCountRefused);
    EXPECT_FALSE(result.openViewer);
    EXPECT_EQ(m_table, before);
}

// One byte too few is enough for a refusal, and no partial content is copied. A whole file
// replaces the entries, with the -9 showing that signs survive, and leaves the points alone.
TEST_F(OpenTable, ATableMemoryFileReplacesTheEntriesOnlyWhenWhole) {
    const WorkingTable before = m_table;
    const OpenResult refused =
        OpenTableMemoryFile(m_table, std::vector<std::uint8_t>(TableMemorySize - 1, 5));
    EXPECT_EQ(refused.message, comp_text::ShortTableMemoryFile);
    EXPECT_EQ(m_table, before);

    TableEntries entries{};
    entries[3] = -9;
    const OpenResult opened = OpenTableMemoryFile(m_table, *TableMemoryFor(entries, 1));
    EXPECT_EQ(opened.message, "");
    EXPECT_FALSE(opened.openViewer);
    EXPECT_EQ(m_table.entries, entries);
    EXPECT_EQ(m_table.points, before.points);
}

// Each line is one byte read as a signed entry: 200 becomes 200 - 256 = -56. The list ends after
// two lines, so entry 2 keeps its earlier 11.
TEST_F(OpenTable, AByteListReplacesTheEntriesItHoldsAndSaysComplete) {
    const WorkingTable before = m_table;
    const OpenResult result = OpenByteListFile(m_table, "1\r\n200\r\n");
    EXPECT_EQ(result.message, comp_text::Complete);
    EXPECT_FALSE(result.openViewer);
    EXPECT_EQ(m_table.entries[0], 1);
    EXPECT_EQ(m_table.entries[1], -56);
    EXPECT_EQ(m_table.entries[2], 11);
    EXPECT_EQ(m_table.points, before.points);
    EXPECT_EQ(m_table.mode, before.mode);
}

}  // namespace
}  // namespace vorn
