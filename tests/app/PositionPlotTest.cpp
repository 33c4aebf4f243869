/*
 * Checks one data path at two levels. PositionHistoryTest records counts straight into a
 * PositionHistory and reads them back through At, Fill and Csv, while PositionPlotTest goes
 * through PositionPlot, which adds a chosen window and a pause. No test waits: each advances
 * FakeClock itself and passes clock.now() with the report, so a 50 ms step stands for the poll
 * rate and ten minutes take 12001 reports. Times read back count from the first report a history
 * gets, not from the clock's own zero. The window table is tested apart, since its longest entry
 * has to agree with the history's reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/PlotWindows.h"
#include "app/PositionHistory.h"
#include "app/PositionPlot.h"
#include "platform/fake/FakeClock.h"

// The monitor's position plot in plain C++: the history's reach and its hard cap, the windows'
// table, the columns that keep a spike, the pause and the export's text, all timed by a fake
// clock.
namespace vorn {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Counts = std::array<std::int32_t, 4>;

class PositionHistoryTest : public testing::Test {
  protected:
    // One report every `every`, the counts of report k given by `counts(k)`.
    template <typename CountsOf>
    void Reports(int n, milliseconds every, CountsOf counts, bool cn2Counts = true) {
        // The clock moves after each record, so report k lies at k * every and the clock ends one
        // step past the last report. A test can therefore record once more straight away and keep
        // the spacing.
        for (int k = 0; k < n; ++k) {
            history.Record(clock.now(), counts(k), cn2Counts);
            clock.advance(every);
        }
    }
    // Every line gets a shape of its own (rising, falling, twice as steep, flat at 7), so swapped
    // connectors would show.
    void Reports(int n, milliseconds every) {
        Reports(n, every, [](int k) { return Counts{k, -k, 2 * k, 7}; });
    }

    FakeClock clock;
    PositionHistory history;
};

// The gaps add up to 0, 50, 99, 1100 and 1100 ms. The closing gap of 0 gives two reports the same
// time, and both are kept.
TEST_F(PositionHistoryTest, StampsEachReportByTheClockFromTheFirst) {
    const std::vector<milliseconds> gaps{milliseconds(0), milliseconds(50), milliseconds(49),
                                         milliseconds(1001), milliseconds(0)};
    std::vector<milliseconds> expected;
    milliseconds at{0};
    for (const milliseconds gap : gaps) {
        clock.advance(gap);
        // The gap before the first report does not count: that report defines zero.
        at += history.Size() == 0 ? milliseconds(0) : gap;
        history.Record(clock.now(), {1, 2, 3, 4}, true);
        expected.push_back(at);
    }
    ASSERT_EQ(history.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(history.At(i).at, expected[i]);
    EXPECT_EQ(history.Newest(), milliseconds(1100));
}

TEST_F(PositionHistoryTest, AClockThatStepsBackStandsStill) {
    history.Record(clock.now(), {}, true);
    clock.advance(milliseconds(500));
    history.Record(clock.now(), {}, true);
    // The clock reads 500 ms and this report claims 200 ms. It is kept but stamped 500, so the
    // times never decrease.
    history.Record(clock.now() - milliseconds(300), {}, true);
    EXPECT_EQ(history.At(2).at, milliseconds(500));
}

// The reach is the longest window; the ring's capacity caps the memory whatever the rate.
TEST_F(PositionHistoryTest, KeepsTenMinutesAtMostAndNeverMoreThanItsCapacity) {
    struct Row {
        const char* name;
        int reports;
        milliseconds every;
        std::size_t kept;
        milliseconds oldest;
    };
    // Both ends of the reach are kept. In the second row the last report is at 13199 * 50 = 659950
    // ms, so the oldest kept is at 59950 ms and 600000 / 50 + 1 = 12001 remain. The last row spans
    // only 200 s, well within the reach, so there the capacity alone drops the oldest reports.
    const std::vector<Row> rows{
        {"a minute at the poll rate", 1200, milliseconds(50), 1200, milliseconds(0)},
        {"eleven minutes at the poll rate", 13200, milliseconds(50), 12001, milliseconds(59950)},
        {"ten minutes exactly, both ends kept", 601, milliseconds(1000), 601, milliseconds(0)},
        {"faster than the cap allows", 20000, milliseconds(10), PositionHistory::Capacity,
         milliseconds(10 * (20000 - PositionHistory::Capacity))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new history takes its zero from its next report, so the clock can run on from row to
        // row.
        history = PositionHistory{};
        Reports(row.reports, row.every);
        EXPECT_EQ(history.Size(), row.kept);
        EXPECT_EQ(history.At(0).at, row.oldest);
        // Recorded counts the dropped reports too, unlike Size.
        EXPECT_EQ(history.Recorded(), static_cast<std::uint64_t>(row.reports));
        // The newest is the last report, its counts as they came.
        const int last = row.reports - 1;
        EXPECT_EQ(history.At(history.Size() - 1).counts, (Counts{last, -last, 2 * last, 7}));
    }
}

// Windows and Items are parallel tables read by the same index, so an entry added, removed or
// moved in one must be matched in the other. A window longer than Reach would ask for samples the
// history has already dropped.
TEST(PlotWindowsTable, OffersTenSecondsToTenMinutesAndTheHistoryReachesTheLongest) {
    ASSERT_EQ(plot_windows::Windows.size(), 6u);
    const std::vector<std::pair<std::string, seconds>> expected{
        {"10 s", seconds(10)},   {"30 s", seconds(30)},   {"1 min", seconds(60)},
        {"2 min", seconds(120)}, {"5 min", seconds(300)}, {"10 min", seconds(600)}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(plot_windows::Windows[k].item, expected[k].first);
        EXPECT_EQ(plot_windows::Items[k], expected[k].first);
        EXPECT_EQ(plot_windows::Windows[k].span, expected[k].second);
    }
    EXPECT_EQ(PositionHistory::Reach, milliseconds(600000));
    EXPECT_EQ(plot_windows::Windows[plot_windows::DefaultIndex].span, seconds(60));
}

TEST_F(PositionHistoryTest, DrawsEverySampleWhileTheyFitTheColumns) {
    Reports(5, milliseconds(100));
    PositionSeries series;
    // Reports lie at 0 to 400 ms. The span takes in both its ends, which leaves three samples for
    // ten columns, so none is merged.
    history.Fill(series, milliseconds(100), milliseconds(300), 10);
    EXPECT_EQ(series.lines[0], (std::vector<PlotPoint>{{0.1, 1}, {0.2, 2}, {0.3, 3}}));
    EXPECT_EQ(series.lines[1], (std::vector<PlotPoint>{{0.1, -1}, {0.2, -2}, {0.3, -3}}));
    EXPECT_DOUBLE_EQ(series.left, 0.1);
    EXPECT_DOUBLE_EQ(series.right, 0.3);
    // The count range covers all four lines together: -3 is CN2's last sample and 7 is CN4's
    // constant.
    EXPECT_DOUBLE_EQ(series.low, -3);
    EXPECT_DOUBLE_EQ(series.high, 7);
}

// Ten minutes at the poll rate into 50 columns: a one-report spike either way survives, no
// column holds more than two points, and the counts' span is that of every sample.
TEST_F(PositionHistoryTest, ColumnsKeepTheExtremesAndBoundThePoints) {
    struct Row {
        const char* name;
        int spikeAt;
        std::int32_t spike;
        milliseconds window;
    };
    // The first two rows put about 240 samples into each 12 s column, the last about four into
    // each 0.2 s column. Its spike, report 11900, lies at 595 s, inside the final ten seconds.
    const std::vector<Row> rows{
        {"a spike up in ten minutes", 7001, 1000000, seconds(600)},
        {"a spike down in ten minutes", 3333, -1000000, seconds(600)},
        {"a spike up in ten seconds", 11900, 5000, seconds(10)},
    };
    constexpr int columns = 50;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clock = FakeClock{};
        history = PositionHistory{};
        Reports(12001, milliseconds(50), [&](int k) {
            // Runs from -20 to 19 every 40 reports, which is two seconds, so even the ten second
            // window holds whole periods.
            const std::int32_t wave = (k % 40) - 20;
            return Counts{k == row.spikeAt ? row.spike : wave, wave, wave, wave};
        });
        const milliseconds end = history.Newest();
        PositionSeries series;
        history.Fill(series, end - row.window, end, columns);
        const auto& line = series.lines[0];
        // Two points a column, its lowest and its highest, make 100 at most. At least 50 shows
        // that the line is not thinned further than the columns require.
        EXPECT_LE(line.size(), 2u * columns);
        EXPECT_GE(line.size(), static_cast<std::size_t>(columns));
        // The point has to carry the time of the sample itself, not that of its column's edge or
        // middle: report 7001 is expected at 350.05 s.
        const PlotPoint spike{static_cast<double>(row.spikeAt * 50) / 1000.0,
                              static_cast<double>(row.spike)};
        EXPECT_NE(std::find(line.begin(), line.end(), spike), line.end());
        // A spike moves only one bound; the other stays at the wave's -20 or 19.
        EXPECT_DOUBLE_EQ(series.low, std::min<double>(row.spike, -20));
        EXPECT_DOUBLE_EQ(series.high, std::max<double>(row.spike, 19));
        // In time order, so the line never runs back.
        EXPECT_TRUE(std::is_sorted(line.begin(), line.end(),
                                   [](auto& a, auto& b) { return a.seconds < b.seconds; }));
        // The wave's own extremes stay too.
        const auto& wave = series.lines[1];
        EXPECT_NE(std::find_if(wave.begin(), wave.end(), [](auto& p) { return p.count == 19; }),
                  wave.end());
        EXPECT_NE(std::find_if(wave.begin(), wave.end(), [](auto& p) { return p.count == -20; }),
                  wave.end());
    }
}

// Whether CN2 counts is kept per report, not per history: the two 99s are left out of the line and
// leave an empty CSV field, while the later report's 6 is drawn and written. The commas stay, so
// CN3 and CN4 keep their columns.
TEST_F(PositionHistoryTest, ResolutionUnitsDrawAndWriteNoCn2) {
    Reports(
        2, milliseconds(250),
        [](int k) {
            return Counts{k, 99, -k, 1};
        },
        false);
    history.Record(clock.now(), {5, 6, 7, 8}, true);
    PositionSeries series;
    history.Fill(series, milliseconds(0), history.Newest(), 100);
    EXPECT_EQ(series.lines[1], (std::vector<PlotPoint>{{0.5, 6}}));
    EXPECT_EQ(series.lines[0].size(), 3u);
    EXPECT_EQ(history.Csv(milliseconds(0), history.Newest()),
              "time (s),CN1,CN2,CN3,CN4\n"
              "0.000,0,,0,1\n"
              "0.250,1,,-1,1\n"
              "0.500,5,6,7,8\n");
}

TEST_F(PositionHistoryTest, CsvWritesTheSpanAskedForWithMillisecondTimes) {
    struct Row {
        const char* name;
        milliseconds from;
        milliseconds to;
        std::string text;
    };
    clock.advance(milliseconds(3));  // the first report is zero whatever the clock says
    history.Record(clock.now(), {0, 0, 0, 0}, true);
    clock.advance(milliseconds(1234));
    // The literal 2147483648 does not fit an int, so the smallest count is written as a
    // subtraction. It checks that the full 32-bit range comes out as signed decimal.
    history.Record(clock.now(), {-2147483647 - 1, 2147483647, -1, 12}, true);
    clock.advance(milliseconds(61005));
    history.Record(clock.now(), {3, 4, 5, 6}, true);
    const std::string header = "time (s),CN1,CN2,CN3,CN4\n";
    // The times are 0, 1234 and 1234 + 61005 = 62239 ms. A span that holds no report still gives
    // the header line.
    const std::vector<Row> rows{
        {"everything", milliseconds(0), milliseconds(62239),
         header + "0.000,0,0,0,0\n1.234,-2147483648,2147483647,-1,12\n62.239,3,4,5,6\n"},
        {"the middle one, both ends included", milliseconds(1234), milliseconds(1234),
         header + "1.234,-2147483648,2147483647,-1,12\n"},
        {"a span before the first", milliseconds(-5000), milliseconds(-1), header},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(history.Csv(row.from, row.to), row.text);
    }
}

class PositionPlotTest : public testing::Test {
  protected:
    void Report(std::int32_t cn1) {
        plot.Record(clock.now(), {cn1, 0, 0, 0}, true);
        clock.advance(milliseconds(50));
    }
    FakeClock clock;
    PositionPlot plot;
};

TEST_F(PositionPlotTest, TheChosenWindowSetsTheSpanDrawnAndWritten) {
    for (int k = 0; k < 2400; ++k) Report(k);  // two minutes, the last at 119.95 s
    struct Row {
        int index;
        int chosen;
        double left;
        std::size_t rows;
    };
    // The order of the rows matters: 6 and -1 are no valid index and must leave the 5 chosen just
    // before. Clamping would pass for 6 but turn -1 into 0. Ten seconds at 50 ms hold 200 + 1
    // reports. Ten minutes reach back before the first report, so left is negative and all 2400
    // are written.
    const std::vector<Row> rows{
        {0, 0, 109.95, 201},   {1, 1, 89.95, 601},    {2, 2, 59.95, 1201},
        {5, 5, -480.05, 2400}, {6, 5, -480.05, 2400}, {-1, 5, -480.05, 2400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        plot.ChooseWindow(row.index);
        EXPECT_EQ(plot.WindowIndex(), row.chosen);
        const PositionSeries& series = plot.Draw(1000);
        EXPECT_NEAR(series.left, row.left, 1e-9);
        EXPECT_NEAR(series.right, 119.95, 1e-9);
        const std::string csv = plot.Csv();
        // The header adds one line to the rows.
        EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), row.rows + 1);
    }
}

// HasNew tells whether a drawing is due: a report sets it, Draw clears it, and while paused it
// stays false although the history grows.
TEST_F(PositionPlotTest, PauseFreezesTheViewWhileRecordingGoesOn) {
    EXPECT_FALSE(plot.HasNew());
    Report(1);
    Report(2);
    EXPECT_TRUE(plot.HasNew());
    plot.Draw(100);
    EXPECT_FALSE(plot.HasNew());

    plot.SetPaused(true);
    Report(3);
    EXPECT_FALSE(plot.HasNew());
    EXPECT_EQ(plot.History().Size(), 3u);
    // A window chosen while paused is drawn from the frozen end.
    plot.ChooseWindow(0);
    // The third report, at 0.1 s, is already in the history but lies past the frozen end, so both
    // the drawing and the export leave it out.
    EXPECT_EQ(plot.Draw(100).lines[0], (std::vector<PlotPoint>{{0, 1}, {0.05, 2}}));
    EXPECT_EQ(plot.Csv(), "time (s),CN1,CN2,CN3,CN4\n0.000,1,0,0,0\n0.050,2,0,0,0\n");

    plot.SetPaused(false);
    // Resuming makes a drawing due by itself, without waiting for another report, so what came in
    // during the pause appears at once.
    EXPECT_TRUE(plot.HasNew());
    EXPECT_EQ(plot.Draw(100).lines[0].back(), (PlotPoint{0.1, 3}));
    EXPECT_FALSE(plot.HasNew());
    plot.SetPaused(false);  // not paused: nothing to resume
    EXPECT_FALSE(plot.HasNew());
}

}  // namespace
}  // namespace vorn
