#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "comp/TablePreview.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

// The preview index of an entry: entries 512..1023 first, then 0..511.
int IndexOf(int entry) {
    // Swapping the halves is its own inverse: entry 512 goes to index 0, entry 1023 to 511 and
    // entry 0 to 512. Positions therefore rise steadily along the preview.
    return entry < PositiveSideSize ? entry + PositiveSideSize : entry - PositiveSideSize;
}

// The result refers into the preview, which must outlive it.
const PreviewPoint& CorrectionAt(const TablePreview& preview, int entry) {
    return preview.correction[static_cast<std::size_t>(IndexOf(entry))];
}

TEST(TablePreview, TablePositionsRunFromMinus512DTo511D) {
    const TablePreview preview = MakeTablePreview({}, {10.0f, 8192});
    EXPECT_EQ(PreviewEntry(0), 512);
    EXPECT_EQ(PreviewEntry(511), 1023);
    EXPECT_EQ(PreviewEntry(512), 0);
    EXPECT_EQ(PreviewEntry(1023), 511);
    for (int k = 0; k < TableSize; ++k) {
        // Index 0 lies at -512 * 8192 and index 512 at zero, where entry 0 belongs.
        ASSERT_EQ(preview.correction[static_cast<std::size_t>(k)].position, (k - 512) * 8192.0)
            << k;
        // Ties the tests' own IndexOf to PreviewEntry, so that CorrectionAt can be relied on in
        // the tests below.
        ASSERT_EQ(IndexOf(PreviewEntry(k)), k);
    }
}

// The expected numbers are running sums, not the entries' own values.
struct CurveCase {
    const char* name;
    std::vector<std::pair<int, int>> entries;   // entry, value; the rest hold the fills
    std::vector<std::pair<int, int>> expected;  // entry, correction in counts
    int positiveFill = 0;
    int negativeFill = 0;
};

// In the positive case the sums are 5, 5 + 2 = 7 and 7 - 1 = 6, flat up to entry 510, then 6 + 127
// = 133. The negative case starts at entry 1023 with -3, goes to -2 at 1022 and ends with -2 - 128
// = -130 at 512. With every entry at its limit the sums reach 65024 and -65536, so even a signed
// 16-bit total would be too small.
const CurveCase kCurveCases[] = {
    {"an empty table is flat", {}, {{0, 0}, {511, 0}, {1023, 0}, {512, 0}}},
    {"the positive side adds entries 0..i",
     {{0, 5}, {1, 2}, {2, -1}, {511, 127}},
     {{0, 5}, {1, 7}, {2, 6}, {3, 6}, {510, 6}, {511, 133}, {1023, 0}}},
    {"the negative side adds entries i..1023",
     {{1023, -3}, {1022, 1}, {512, -128}},
     {{1023, -3}, {1022, -2}, {1021, -2}, {513, -2}, {512, -130}, {0, 0}}},
    {"the sides are summed apart",
     {{0, 10}, {1023, 20}},
     {{0, 10}, {511, 10}, {1023, 20}, {512, 20}}},
    {"entries at both limits add up beyond 8 bits",
     {},
     {{511, 512 * 127}, {512, 512 * -128}},
     127,
     -128},
};

TEST(TablePreview, TheCorrectionAddsTheEntriesUpFromZeroOutward) {
    for (const CurveCase& c : kCurveCases) {
        SCOPED_TRACE(c.name);
        WorkingTable table;
        // The fills go in first, because the listed entries then replace single values.
        for (int i = 0; i < TableSize; ++i) {
            table.entries[static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(i < PositiveSideSize ? c.positiveFill : c.negativeFill);
        }
        for (const auto& [entry, value] : c.entries) {
            table.entries[static_cast<std::size_t>(entry)] = static_cast<std::int8_t>(value);
        }
        const TablePreview preview = MakeTablePreview(table, {50.0f, 16384});
        for (const auto& [entry, counts] : c.expected) {
            SCOPED_TRACE(entry);
            const PreviewPoint& point = CorrectionAt(preview, entry);
            EXPECT_EQ(point.counts, counts);
            // At 50 nm a count is 0.05 micrometres, so 133 counts are 6.65.
            EXPECT_DOUBLE_EQ(point.micrometres, counts * 0.05);
            // Entries of the upper half stand for negative positions: 1023 is -1 and 512 is -512.
            EXPECT_EQ(point.position,
                      16384.0 * (entry < PositiveSideSize ? entry : entry - TableSize));
        }
    }
}

// The last three fields describe the first of the two points and are not compared when the list is
// not shown.
struct PointCase {
    const char* name;
    TableOrigin::Points source;
    float resolution;
    int positionMicrometres;
    int value;
    int expectedCount;  // 0: the point list is not shown
    double position;    // counts
    double counts;
    double micrometres;
};

// At 10 nm per count, 100 micrometres are 100000 / 10 = 10000 counts. A value of 250 from a point
// file is 250 nm or 25 counts, while 2 from a calibration is 2000 nm or 200 counts. Positions are
// micrometres for both sources.
const PointCase kPointCases[] = {
    {"a point file's values are nanometres", TableOrigin::Points::PointFile, 10.0f, 100, 250, 1,
     10000.0, 25.0, 0.25},
    {"a calibration's values are micrometres", TableOrigin::Points::Calibration, 10.0f, 100, 2, 1,
     10000.0, 200.0, 2.0},
    {"negative positions and values", TableOrigin::Points::Calibration, 50.0f, -5000, -3, 1,
     -100000.0, -60.0, -3.0},
    {"a point list of no known origin is not shown", TableOrigin::Points::None, 10.0f, 100, 2, 0, 0,
     0, 0},
    {"no resolution gives no counts", TableOrigin::Points::PointFile, 0.0f, 100, 2, 0, 0, 0, 0},
    {"nor does a negative one", TableOrigin::Points::PointFile, -5.0f, 100, 2, 0, 0, 0, 0},
};

TEST(TablePreview, ThePointListInCountsAndMicrometresByItsOrigin) {
    for (const PointCase& c : kPointCases) {
        SCOPED_TRACE(c.name);
        WorkingTable table;
        table.points.count = 2;
        table.points.positions[0] = c.positionMicrometres;
        table.points.values[0] = c.value;
        // The second point has twice the position and no value set, so its position must double
        // while its counts stay 0.
        table.points.positions[1] = 2 * c.positionMicrometres;
        table.origin.points = c.source;
        const TablePreview preview = MakeTablePreview(table, {c.resolution, 8192});
        EXPECT_EQ(preview.source, c.source);
        EXPECT_EQ(preview.pointCount, 2 * c.expectedCount);
        if (c.expectedCount == 0) continue;
        EXPECT_DOUBLE_EQ(preview.points[0].position, c.position);
        EXPECT_DOUBLE_EQ(preview.points[0].counts, c.counts);
        EXPECT_DOUBLE_EQ(preview.points[0].micrometres, c.micrometres);
        EXPECT_DOUBLE_EQ(preview.points[1].position, 2 * c.position);
        EXPECT_EQ(preview.points[1].counts, 0.0);
    }
}

TEST(TablePreview, NoResolutionGivesNoMicrometres) {
    WorkingTable table;
    table.entries[0] = 9;
    const TablePreview preview = MakeTablePreview(table, {0.0f, 8192});
    EXPECT_EQ(preview.micrometresPerCount, 0.0);
    // The curve in counts needs no resolution, so it stays usable when the micrometres are all 0.
    EXPECT_EQ(CorrectionAt(preview, 0).counts, 9.0);
    EXPECT_EQ(CorrectionAt(preview, 0).micrometres, 0.0);
}

TEST(TablePreview, MarksWhereTheBuildLeftTheRangeWhileTheEntriesAreStillItsOwn) {
    WorkingTable table;
    table.entries[0] = 4;
    table.entries[1] = 3;
    table.entries[1023] = -2;
    table.origin.points = TableOrigin::Points::PointFile;
    table.origin.built = true;
    table.origin.overflow = {2, 1000};
    // This copy has to be taken after the entries are set, as the build is recognised by comparing
    // the two.
    table.origin.builtEntries = table.entries;

    TablePreview preview = MakeTablePreview(table, {10.0f, 8192});
    EXPECT_TRUE(preview.built);
    ASSERT_EQ(preview.markCount, 2);
    EXPECT_EQ(preview.markEntries[0], 2);
    EXPECT_EQ(preview.marks[0].position, 2 * 8192.0);
    EXPECT_EQ(preview.marks[0].counts, 7.0);  // on the curve: entry 2 itself was left at 0
    EXPECT_DOUBLE_EQ(preview.marks[0].micrometres, 0.07);
    EXPECT_EQ(preview.markEntries[1], 1000);
    // Entry 1000 is position 1000 - 1024 = -24. The curve there is the sum of entries 1000 to
    // 1023, which is just the -2 of entry 1023.
    EXPECT_EQ(preview.marks[1].position, -24 * 8192.0);
    EXPECT_EQ(preview.marks[1].counts, -2.0);
    EXPECT_DOUBLE_EQ(preview.marks[1].micrometres, -0.02);

    // A table file or a clear changes the entries: they are no longer the build's.
    table.entries.fill(0);
    preview = MakeTablePreview(table, {10.0f, 8192});
    // The origin still says built and still names both overflows; the differing entries alone drop
    // the marks.
    EXPECT_FALSE(preview.built);
    EXPECT_EQ(preview.markCount, 0);

    // A build that fitted marks nothing; one whose point list was only read was no build.
    table.origin = {TableOrigin::Points::PointFile, true, {}, table.entries};
    EXPECT_EQ(MakeTablePreview(table, {10.0f, 8192}).markCount, 0);
    // The saved entries match and an overflow is named, so only the cleared built flag keeps the
    // mark away.
    table.origin = {TableOrigin::Points::PointFile, false, {5, -1}, table.entries};
    EXPECT_FALSE(MakeTablePreview(table, {10.0f, 8192}).built);
    EXPECT_EQ(MakeTablePreview(table, {10.0f, 8192}).markCount, 0);
}

struct EveryEntryZeroCase {
    const char* name;
    TableOrigin::Points source;
    std::int32_t value;      // of the one point that is not 0
    std::int8_t firstEntry;  // the build's entry 0
    BuildOverflow overflow;
    bool cleared;  // the build left entry 5 at 3, cleared since
    bool expected;
};

const EveryEntryZeroCase kEveryEntryZeroCases[] = {
    {"a point file built into zeros", TableOrigin::Points::PointFile, 20, 0, {}, false, true},
    {"a point file that asks for nothing", TableOrigin::Points::PointFile, 0, 0, {}, false, false},
    {"a point file built into an entry", TableOrigin::Points::PointFile, 20, 1, {}, false, false},
    {"a build that failed is marked instead",
     TableOrigin::Points::PointFile,
     20,
     0,
     {0, -1},
     false,
     false},
    {"entries cleared since the build", TableOrigin::Points::PointFile, 20, 0, {}, true, false},
    {"a calibration file's values are micrometres",
     TableOrigin::Points::Calibration,
     20,
     0,
     {},
     false,
     false},
};

TEST(TablePreview, NotesAPointFileBuildThatLeftEveryEntryZero) {
    for (const EveryEntryZeroCase& c : kEveryEntryZeroCases) {
        SCOPED_TRACE(c.name);
        WorkingTable table;
        table.points.count = 3;
        table.points.positions = {-5000, 0, 5000};
        table.points.values[1] = c.value;
        table.entries[0] = c.firstEntry;
        table.origin = {c.source, true, c.overflow, table.entries};
        if (c.cleared) table.origin.builtEntries[5] = 3;
        EXPECT_EQ(MakeTablePreview(table, {200.0f, 8192}).everyEntryZero, c.expected);
    }
}

TEST(TablePreview, TheViewIsThePointListTwoPositionsWiderOrElseTheWholeTable) {
    WorkingTable table;
    table.entries[0] = 4;
    table.entries[1023] = -3;
    table.entries[300] = 100;  // far beyond the points: outside the view
    TablePreview preview = MakeTablePreview(table, {50.0f, 8192});
    EXPECT_EQ(preview.viewLeft, -512 * 8192.0);
    EXPECT_EQ(preview.viewRight, 511 * 8192.0);
    EXPECT_EQ(preview.viewLow, -3.0);
    // The positive sum is 4 until entry 300 raises it to 104.
    EXPECT_EQ(preview.viewHigh, 104.0);

    // Points at 0 and 1 mm: 0 and 20000 counts of 50 nm, values 2 and 8 counts.
    table.points.count = 2;
    table.points.positions[1] = 1000;
    table.points.values[0] = 100;
    table.points.values[1] = 400;
    table.origin.points = TableOrigin::Points::PointFile;
    preview = MakeTablePreview(table, {50.0f, 8192});
    EXPECT_EQ(preview.viewLeft, -2 * 8192.0);
    EXPECT_EQ(preview.viewRight, 20000.0 + 2 * 8192.0);
    // The view reaches two positions below zero, so the curve's -3 there sets the lower limit. The
    // upper one is the second point's 400 / 50 = 8, as the rise to 104 begins at position 300, far
    // to the right.
    EXPECT_EQ(preview.viewLow, -3.0);
    EXPECT_EQ(preview.viewHigh, 8.0);

    // A mark beyond the points widens it.
    table.origin.built = true;
    table.origin.overflow = {10, -1};
    table.origin.builtEntries = table.entries;
    preview = MakeTablePreview(table, {50.0f, 8192});
    // The mark lies at 10 * 8192 = 81920 counts, beyond the last point at 20000, and gets the same
    // margin of two positions.
    EXPECT_EQ(preview.viewRight, 12 * 8192.0);
}

TEST(PreviewScale, IsTheResolutionAndTheDistanceOfCn2WhenSelectedOtherwiseOfCn1) {
    ChannelModel model;
    ClearModel(model);
    model.resolution = 12.5f;
    // The two words give different distances, so the result shows whose word was used. Both stay
    // set while only the selection changes; connectors 3 and 4 must fall back to the first.
    SetCompensationWord(model, 1, 1 << 5);  // 16384
    SetCompensationWord(model, 2, 3 << 5);  // 131072
    const std::pair<int, std::int32_t> cases[] = {{1, 16384}, {2, 131072}, {3, 16384}, {4, 16384}};
    for (const auto& [connector, distance] : cases) {
        SCOPED_TRACE(connector);
        model.selectedConnector = connector;
        EXPECT_EQ(PreviewScaleFor(model), (PreviewScale{12.5f, distance}));
    }
}

}  // namespace
}  // namespace vorn
