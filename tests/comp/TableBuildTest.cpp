#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "CompFixtures.h"
#include "comp/TableBuild.h"
#include "config/ChannelModelOps.h"

namespace vorn {
namespace {

using fixture::Settings;
using fixture::Staircase;

// Expects entries [from, to] (stepping by `direction`) to repeat `pattern`.
void ExpectPattern(const TableEntries& entries, int from, int to, int direction,
                   const std::vector<int>& pattern) {
    for (int n = 0, i = from; i != to + direction; ++n, i += direction) {
        ASSERT_EQ(entries[static_cast<std::size_t>(i)],
                  pattern[static_cast<std::size_t>(n) % pattern.size()])
            << "entry " << i;
    }
}

void ExpectZero(const TableEntries& entries, int from, int to) {
    for (int i = from; i <= to; ++i) ASSERT_EQ(entries[static_cast<std::size_t>(i)], 0) << i;
}

TEST(BlendWeight, HoldsThePlateausAndRampsBetween) {
    EXPECT_EQ(BlendWeight(0.0, 0.0, 1000.0, 0.05f), 1.0);
    EXPECT_EQ(BlendWeight(0.0, 50.0, 1000.0, 0.05f), 1.0);  // still within the first 5 %
    EXPECT_DOUBLE_EQ(BlendWeight(0.0, 500.0, 1000.0, 0.05f), 0.5);
    EXPECT_NEAR(BlendWeight(0.0, 275.0, 1000.0, 0.05f), 0.75, 1e-9);
    EXPECT_EQ(BlendWeight(0.0, 950.0 + 1e-3, 1000.0, 0.05f), 0.0);
    EXPECT_EQ(BlendWeight(0.0, 999.0, 1000.0, 0.05f), 0.0);
    EXPECT_NEAR(BlendWeight(-2000.0, -1500.0, -1000.0, 0.05f), 0.5, 1e-12);
    // Plateaus that meet leave no ramp: the middle is shared, not 0 / 0.
    EXPECT_EQ(BlendWeight(0.0, 500.0, 1000.0, 0.5f), 0.5);
}

struct FactorCase {
    int factor;
    std::vector<int> positive;  // entries 0..510 from entry 0
    std::vector<int> negative;  // entries 1021..512 from entry 1021 (1023 is 0, 1022 is 2)
};

const FactorCase kFactorCases[] = {
    {1, {2}, {2}},
    {2, {1}, {1}},
    {4, {1, 0}, {1, 0}},
    {8, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
};

TEST(FileBuild, PositiveSideDividesTheStepByTheFactorAndLeavesEntry511) {
    for (const FactorCase& c : kFactorCases) {
        SCOPED_TRACE(c.factor);
        const BuildSettings settings = Settings(10, c.factor);
        // Samples rising by 20 from one table position to the next.
        const PointList points = Staircase(0, 512, settings, [](int j) { return 20 * j; });
        TableEntries entries{};
        ASSERT_TRUE(BuildFileTable(points, entries, settings));
        ExpectPattern(entries, 0, 510, 1, c.positive);
        EXPECT_EQ(entries[511], 0);
        ExpectZero(entries, 512, 1023);  // nothing below zero: every sample there is 0
    }
}

TEST(FileBuild, NegativeSideRoundsTheUndividedStepAndCarriesTheDividedError) {
    for (const FactorCase& c : kFactorCases) {
        SCOPED_TRACE(c.factor);
        const BuildSettings settings = Settings(10, c.factor);
        // Samples falling by 20 per position away from zero, 0 at -D.
        const PointList points = Staircase(-512, 0, settings, [](int j) { return 20 * (j + 1); });
        TableEntries entries{};
        ASSERT_TRUE(BuildFileTable(points, entries, settings));
        EXPECT_EQ(entries[1023], 0);
        // Without carried error the whole step of 20 rounds to 2 at every factor; the carried
        // error then brings the entries to the positive side's average.
        EXPECT_EQ(entries[1022], 2);
        ExpectPattern(entries, 1021, 512, -1, c.negative);
        // Position 0 is the last point: not covered, so the positive side is flat.
        ExpectZero(entries, 0, 511);
    }
}

TEST(FileBuild, IntervalsAreHalfOpenAndUncoveredPositionsRepeatTheirNeighbour) {
    const BuildSettings settings = Settings(125, 1);  // table positions 1024 um apart
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> points;  // position (um), value
        std::vector<int> entries;                 // entries 0..5
    };
    const Case cases[] = {
        // 2048 is the last point itself: not covered, it repeats 500 instead of reaching 900.
        {"last point", {{0, 0}, {1024, 500}, {2048, 900}}, {4, 0, 0, 0, 0, 0}},
        // Nothing before 2000 um: samples 0 and 1 are 0; 4096 lies on the ramp of 3000..5000.
        {"from 2000 um", {{2000, 100}, {3000, 200}, {5000, 300}}, {0, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointList points;
        for (const auto& [position, value] : c.points) {
            points.positions[static_cast<std::size_t>(points.count)] = position;
            points.values[static_cast<std::size_t>(points.count++)] = value;
        }
        TableEntries entries{};
        ASSERT_TRUE(BuildFileTable(points, entries, settings));
        EXPECT_EQ(std::vector<int>(entries.begin(), entries.begin() + 6), c.entries);
        ExpectZero(entries, 6, 1023);
    }
}

TEST(FileBuild, OneOrNoPointGivesAnAllZeroTable) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        PointList points;
        points.count = n;
        points.positions.fill(0);
        points.values.fill(1000);
        TableEntries entries;
        entries.fill(7);  // the build clears what was there
        EXPECT_TRUE(BuildFileTable(points, entries, Settings(10, 1)));
        ExpectZero(entries, 0, 1023);
        entries.fill(7);
        EXPECT_TRUE(BuildCalibrationTable(points, entries, Settings(10, 1)));
        ExpectZero(entries, 0, 1023);
    }
}

TEST(FileBuild, ZeroResolutionFormsNoQuotientAndFails) {
    const PointList points = Staircase(-10, 10, Settings(10, 1), [](int j) { return j; });
    for (int n : {0, 21}) {
        PointList list = points;
        list.count = n;
        TableEntries entries;
        entries.fill(5);
        EXPECT_FALSE(BuildFileTable(list, entries, Settings(0, 1))) << n;
        ExpectZero(entries, 0, 1023);
        EXPECT_FALSE(BuildCalibrationTable(list, entries, Settings(0, 1))) << n;
        ExpectZero(entries, 0, 1023);
    }
}

TEST(FileBuild, RoundsHalfUpAndNegativeQuotientsTowardZeroWithinMinus128To127) {
    struct Case {
        int step;                  // with R = 10
        std::optional<int> entry;  // nothing: out of range, the build fails
    };
    const Case cases[] = {
        {25, 3},
        {24, 2},
        {4, 0},
        {5, 1},
        {-7, 0},
        {-16, -1},
        {-15, -1},
        {-14, 0},
        {-25, -2},
        {-26, -2},
        {1274, 127},
        {1275, std::nullopt},
        {-1285, -128},
        {-1294, -128},
        {-1295, std::nullopt},
        {-5000, std::nullopt},
    };
    const BuildSettings settings = Settings(10, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const PointList points =
            Staircase(0, 2, settings, [&](int j) { return j == 0 ? 0 : c.step; });
        TableEntries entries{};
        EXPECT_EQ(BuildFileTable(points, entries, settings), c.entry.has_value());
        EXPECT_EQ(entries[0], c.entry.value_or(0));
        // The rest of the step's error never reaches a whole entry.
        ExpectZero(entries, 1, 1023);
    }
}

TEST(FileBuild, AFailedSideStopsAtItsFailingEntryAndTheOtherSideIsStillBuilt) {
    const BuildSettings settings = Settings(10, 1);
    const PointList points = Staircase(-511, 512, settings, [](int j) {
        if (j < 0) return 20 * (j + 1);
        return j <= 3 ? 20 * j : 60 + 5000;  // a step of 5000 from position 3 to 4
    });
    ASSERT_EQ(points.count, TablePoints);
    TableEntries entries{};
    EXPECT_FALSE(BuildFileTable(points, entries, settings));
    ExpectPattern(entries, 0, 2, 1, {2});
    ExpectZero(entries, 3, 511);
    EXPECT_EQ(entries[1023], 0);
    ExpectPattern(entries, 1022, 513, -1, {2});
    EXPECT_EQ(entries[512], 0);  // -512 D is not covered: it repeats its neighbour
}

// Points given as (position in um, value), in the order listed.
PointList Points(const std::vector<std::pair<int, int>>& listed) {
    PointList points;
    for (const auto& [position, value] : listed) {
        points.positions[static_cast<std::size_t>(points.count)] = position;
        points.values[static_cast<std::size_t>(points.count++)] = value;
    }
    return points;
}

// Every entry 0 but those named.
TableEntries EntriesWith(const std::vector<std::pair<int, int>>& named) {
    TableEntries entries{};
    for (const auto& [index, entry] : named) {
        entries[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(entry);
    }
    return entries;
}

// Entry 1023 is the sample at -D itself, which no fixture above leaves other than 0: a point of
// value v at -D and one at zero (not covered: the last point) give the samples v all the way down
// the negative side, 0 on the positive one. The whole step is rounded and the error of the step
// divided by I carried on, so I = 2 leaves half the step owed to entry 1022.
TEST(FileBuild, Entry1023IsTheSampleAtMinusDItself) {
    struct Case {
        int value;
        int factor;
        bool fits;
        TableEntries entries;
    };
    const Case cases[] = {
        {30, 1, true, EntriesWith({{1023, 3}})},
        // 30 / 10 + 0.5 truncated: 3; carried 15 - 30: -1.5 + 0.5 truncates to -1, then -0.5
        // + 0.5 to 0.
        {30, 2, true, EntriesWith({{1023, 3}, {1022, -1}})},
        // -4 + 0.5 truncates toward zero to -3; the carried -10 then gives -1 + 0.5: 0.
        {-40, 1, true, EntriesWith({{1023, -3}})},
        // 127.5 + 0.5: 128 is out of range, the negative side stops at once.
        {1275, 1, false, TableEntries{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at factor " << c.factor);
        const BuildSettings settings = Settings(10, c.factor);
        const PointList points =
            Staircase(-1, 0, settings, [&](int j) { return j < 0 ? c.value : 0; });
        TableEntries entries;
        entries.fill(9);
        BuildOverflow overflow;
        EXPECT_EQ(BuildFileTable(points, entries, settings, &overflow), c.fits);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(overflow.negative, c.fits ? -1 : 1023);
    }
}

// An unsorted list may hold several intervals over one table position: the positive side takes
// the first in list order, the negative side the last. Table positions lie 1024 um apart
// (R = 10, D = 102400).
TEST(FileBuild, EachSideSearchesTheIntervalsFromItsOwnEnd) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> points;
        TableEntries entries;
    };
    const Case cases[] = {
        // At 1024 um: [1010, 2000) holds 30 (its first plateau), [500, 2000) further down the
        // list holds 70. Position 0 lies only in [0, 1000), at 0.
        {"positive side, first in the list",
         {{0, 0}, {1000, 0}, {1010, 30}, {2000, 30}, {500, 70}, {2000, 70}},
         EntriesWith({{0, 3}})},
        // At -1024 um: [-2000, -1010) holds 30 (its last plateau), [-2000, -500) earlier in the
        // list holds 70.
        {"negative side, last in the list",
         {{-2000, 70}, {-500, 70}, {-2000, 30}, {-1010, 30}, {-1000, 0}, {0, 0}},
         EntriesWith({{1023, 3}})},
    };
    const BuildSettings settings = Settings(10, 1, 102400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableEntries entries{};
        ASSERT_TRUE(BuildFileTable(Points(c.points), entries, settings));
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(CalibrationBuild, EntryIsTheStepFromTheNeighbourNearerZeroOnBothSides) {
    // Values are micrometres: R = 10000 with values rising 20 and 15 per position gives the
    // steps of 2 R and 1.5 R.
    const BuildSettings settings = Settings(10000, 1);
    TableEntries entries{};
    ASSERT_TRUE(BuildCalibrationTable(Staircase(0, 512, settings, [](int j) { return 20 * j; }),
                                      entries, settings));
    EXPECT_EQ(entries[0], 0);
    ExpectPattern(entries, 1, 511, 1, {2});  // entry 511 included
    ExpectZero(entries, 512, 1023);

    ASSERT_TRUE(BuildCalibrationTable(Staircase(0, 512, settings, [](int j) { return 15 * j; }),
                                      entries, settings));
    EXPECT_EQ(entries[0], 0);
    ExpectPattern(entries, 1, 511, 1, {2, 1});  // the carried error alternates -5000 and 0

    // Below zero entry 1023 is the sample at -D itself, then each step outward.
    ASSERT_TRUE(BuildCalibrationTable(Staircase(-512, 0, settings, [](int j) { return -20 * j; }),
                                      entries, settings));
    ExpectPattern(entries, 1023, 512, -1, {2});
    ExpectZero(entries, 0, 511);
}

TEST(CalibrationBuild, CarriedErrorStaysBoundedOnSlopesAtEveryFactor) {
    for (int slope : {15, -15, 73, -127}) {
        SCOPED_TRACE(slope);
        const BuildSettings one = Settings(10000, 1);
        const PointList points = Staircase(-511, 512, one, [&](int j) { return slope * j; });
        TableEntries reference{};
        ASSERT_TRUE(BuildCalibrationTable(points, reference, one));
        for (int factor : {2, 4, 8}) {
            SCOPED_TRACE(factor);
            TableEntries entries{};
            ASSERT_TRUE(BuildCalibrationTable(points, entries, Settings(10000, factor)));
            EXPECT_EQ(entries, reference);
        }
        // The entries add up to the samples they describe, never more than 1.5 R away.
        long long sum = 0;
        for (int i = 0; i < 512; ++i) {
            sum += reference[static_cast<std::size_t>(i)];
            ASSERT_LE(std::llabs(1000LL * slope * i - 10000LL * sum), 15000) << i;
        }
    }
}

TEST(BuildSettings, TakeTheTruncatedResolutionAndTheConnectorsCompensation) {
    ChannelModel model;
    ClearModel(model);
    model.resolution = 12.9f;
    SetCompensationWord(model, 1, (3 << 3) | (3 << 5));
    SetCompensationWord(model, 2, (1 << 3) | (2 << 5));
    const BuildSettings cn1 = BuildSettingsFor(model, 1);
    EXPECT_EQ(cn1.resolution, 12);
    EXPECT_EQ(cn1.factor, 8);
    EXPECT_EQ(cn1.distance, 131072);
    EXPECT_EQ(cn1.plateau, 0.05f);
    const BuildSettings cn2 = BuildSettingsFor(model, 2);
    EXPECT_EQ(cn2.factor, 2);
    EXPECT_EQ(cn2.distance, 32768);
    model.resolution = -3.7f;
    EXPECT_EQ(BuildSettingsFor(model, 1).resolution, -3);

    // CN3 has no compensation settings: no build takes them.
    const BuildSettings cn3 = BuildSettingsFor(model, 3);
    const PointList points = Staircase(0, 5, Settings(10, 1), [](int j) { return j; });
    TableEntries entries;
    entries.fill(9);
    EXPECT_FALSE(BuildFileTable(points, entries, cn3));
    ExpectZero(entries, 0, 1023);
    EXPECT_FALSE(BuildCalibrationTable(points, entries, cn3));
}

struct EveryEntryZeroCase {
    const char* name;
    std::vector<std::int32_t> values;  // the point values, one point each
    int entry;                         // an entry set to 1, or -1 for none
    int beyondCount = 0;               // a value past the point count
    bool expected;
};

const EveryEntryZeroCase kEveryEntryZeroCases[] = {
    {"values that ask for nothing", {0, 0, 0}, -1, 0, false},
    {"no points", {}, -1, 0, false},
    {"a value and no entry", {0, 20, -15}, -1, 0, true},
    {"a single negative value", {-1}, -1, 0, true},
    {"a value and the first entry", {0, 20}, 0, 0, false},
    {"a value and the last entry below zero", {0, 20}, 512, 0, false},
    {"a value past the point count", {0, 0}, -1, 5, false},
};

TEST(EveryEntryZeroFromPoints, OnlyWhenAValueOfThePointsIsNotZeroAndEveryEntryIs) {
    for (const EveryEntryZeroCase& c : kEveryEntryZeroCases) {
        SCOPED_TRACE(c.name);
        PointList points;
        for (const std::int32_t value : c.values) {
            points.values[static_cast<std::size_t>(points.count++)] = value;
        }
        points.values[static_cast<std::size_t>(points.count)] = c.beyondCount;
        TableEntries entries{};
        if (c.entry >= 0) entries[static_cast<std::size_t>(c.entry)] = 1;
        EXPECT_EQ(EveryEntryZeroFromPoints(points, entries), c.expected);
    }
}

}  // namespace
}  // namespace vorn
