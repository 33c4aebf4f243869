#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/PlotAxis.h"
#include "app/PlotWindows.h"
#include "app/PositionHistory.h"
#include "app/PositionPlot.h"
#include "fakes/FakeClock.h"

// The monitor's position plot in plain C++: the history's reach and its hard cap, the windows'
// table, the columns that keep a spike, the pause, the lanes with their scales, the ticks and the
// export's text, all timed by a fake clock.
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
    history.Fill(series, milliseconds(100), milliseconds(300), 10);
    EXPECT_EQ(series.lines[0], (std::vector<PlotPoint>{{0.1, 1}, {0.2, 2}, {0.3, 3}}));
    EXPECT_EQ(series.lines[1], (std::vector<PlotPoint>{{0.1, -1}, {0.2, -2}, {0.3, -3}}));
    EXPECT_DOUBLE_EQ(series.left, 0.1);
    EXPECT_DOUBLE_EQ(series.right, 0.3);
    // Each line's own span of counts.
    const std::vector<std::pair<double, double>> spans{{1, 3}, {-3, -1}, {2, 6}, {7, 7}};
    for (std::size_t k = 0; k < spans.size(); ++k) {
        EXPECT_DOUBLE_EQ(series.spans[k].low, spans[k].first) << k;
        EXPECT_DOUBLE_EQ(series.spans[k].high, spans[k].second) << k;
    }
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
            const std::int32_t wave = (k % 40) - 20;
            return Counts{k == row.spikeAt ? row.spike : wave, wave, wave, wave};
        });
        const milliseconds end = history.Newest();
        PositionSeries series;
        history.Fill(series, end - row.window, end, columns);
        const auto& line = series.lines[0];
        EXPECT_LE(line.size(), 2u * columns);
        EXPECT_GE(line.size(), static_cast<std::size_t>(columns));
        const PlotPoint spike{static_cast<double>(row.spikeAt * 50) / 1000.0,
                              static_cast<double>(row.spike)};
        EXPECT_NE(std::find(line.begin(), line.end(), spike), line.end());
        EXPECT_DOUBLE_EQ(series.spans[0].low, std::min<double>(row.spike, -20));
        EXPECT_DOUBLE_EQ(series.spans[0].high, std::max<double>(row.spike, 19));
        EXPECT_DOUBLE_EQ(series.spans[1].low, -20);
        EXPECT_DOUBLE_EQ(series.spans[1].high, 19);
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

// The times count from the first sample written, whatever came before it.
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
    history.Record(clock.now(), {-2147483647 - 1, 2147483647, -1, 12}, true);
    clock.advance(milliseconds(61005));
    history.Record(clock.now(), {3, 4, 5, 6}, true);
    const std::string header = "time (s),CN1,CN2,CN3,CN4\n";
    const std::vector<Row> rows{
        {"everything", milliseconds(0), milliseconds(62239),
         header + "0.000,0,0,0,0\n1.234,-2147483648,2147483647,-1,12\n62.239,3,4,5,6\n"},
        {"the middle one, both ends included", milliseconds(1234), milliseconds(1234),
         header + "0.000,-2147483648,2147483647,-1,12\n"},
        {"the last two", milliseconds(1), milliseconds(62239),
         header + "0.000,-2147483648,2147483647,-1,12\n61.005,3,4,5,6\n"},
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
    const std::vector<Row> rows{
        {0, 0, 109.95, 201},   {1, 1, 89.95, 601},    {2, 2, 59.95, 1201},
        {5, 5, -480.05, 2400}, {6, 5, -480.05, 2400}, {-1, 5, -480.05, 2400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        plot.ChooseWindow(row.index);
        EXPECT_EQ(plot.WindowIndex(), row.chosen);
        const PositionSeries& series = plot.Draw(1000, 240);
        EXPECT_NEAR(series.left, row.left, 1e-9);
        EXPECT_NEAR(series.right, 119.95, 1e-9);
        const std::string csv = plot.Csv();
        EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), row.rows + 1);
    }
}

TEST_F(PositionPlotTest, PauseFreezesTheViewWhileRecordingGoesOn) {
    EXPECT_FALSE(plot.HasNew());
    Report(1);
    Report(2);
    EXPECT_TRUE(plot.HasNew());
    plot.Draw(100, 240);
    EXPECT_FALSE(plot.HasNew());

    plot.SetPaused(true);
    Report(3);
    EXPECT_FALSE(plot.HasNew());
    EXPECT_EQ(plot.History().Size(), 3u);
    // A window chosen while paused is drawn from the frozen end.
    plot.ChooseWindow(0);
    EXPECT_EQ(plot.Draw(100, 240).lines[0], (std::vector<PlotPoint>{{0, 1}, {0.05, 2}}));
    EXPECT_EQ(plot.Csv(), "time (s),CN1,CN2,CN3,CN4\n0.000,1,0,0,0\n0.050,2,0,0,0\n");

    plot.SetPaused(false);
    EXPECT_TRUE(plot.HasNew());
    EXPECT_EQ(plot.Draw(100, 240).lines[0].back(), (PlotPoint{0.1, 3}));
    EXPECT_FALSE(plot.HasNew());
    plot.SetPaused(false);  // not paused: nothing to resume
    EXPECT_FALSE(plot.HasNew());
}

TEST(PlotAxis, TicksOnRoundStepsAndWholeNumbers) {
    struct Row {
        const char* name;
        double low;
        double high;
        int most;
        double step;
        std::vector<std::string> labels;
    };
    const std::vector<Row> rows{
        {"ten seconds", -10, 0, 7, 2, {"-10", "-8", "-6", "-4", "-2", "0"}},
        {"thirty seconds", -30, 0, 7, 5, {"-30", "-25", "-20", "-15", "-10", "-5", "0"}},
        {"five minutes", -300, 0, 7, 50, {"-300", "-250", "-200", "-150", "-100", "-50", "0"}},
        {"ends between ticks", 4, 10, 3, 5, {"5", "10"}},
        {"never minus zero", -1, 1, 2, 2, {"0"}},
        {"millions", 1999990, 2000110, 3, 50, {"2000000", "2000050", "2000100"}},
        {"the whole count range",
         -2147483648.0,
         2147483647.0,
         5,
         1e9,
         {"-2000000000", "-1000000000", "0", "1000000000", "2000000000"}},
        {"fewer than two asked", 0, 10, 0, 10, {"0", "10"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AxisTicks axis = TickedAxis(row.low, row.high, row.most);
        EXPECT_DOUBLE_EQ(axis.low, row.low);
        EXPECT_DOUBLE_EQ(axis.high, row.high);
        EXPECT_DOUBLE_EQ(axis.step, row.step);
        EXPECT_EQ(axis.labels, row.labels);
        ASSERT_EQ(axis.at.size(), row.labels.size());
        for (std::size_t i = 0; i < axis.at.size(); ++i) {
            EXPECT_EQ(std::to_string(static_cast<long long>(axis.at[i])), axis.labels[i]);
        }
    }
}

// Every window's time axis, through the plot: round seconds only, both ends ticked, and the
// labels are the ticks' values (the ten seconds' window read -10, -8, -5, -3, 0 once).
TEST_F(PositionPlotTest, EveryWindowsTimeAxisIsTickedOnRoundSeconds) {
    for (int k = 0; k < 20; ++k) Report(k);
    for (std::size_t w = 0; w < plot_windows::Windows.size(); ++w) {
        SCOPED_TRACE(plot_windows::Windows[w].item);
        plot.ChooseWindow(static_cast<int>(w));
        const AxisTicks& time = plot.Draw(500, 240).time;
        const auto span = static_cast<double>(plot_windows::Windows[w].span.count());
        EXPECT_DOUBLE_EQ(time.low, -span);
        EXPECT_DOUBLE_EQ(time.high, 0);
        ASSERT_GE(time.at.size(), 4u);
        EXPECT_LE(time.at.size(), static_cast<std::size_t>(PositionPlot::MostTimeTicks));
        EXPECT_DOUBLE_EQ(time.at.front(), -span);
        EXPECT_DOUBLE_EQ(time.at.back(), 0);
        for (std::size_t i = 0; i < time.at.size(); ++i) {
            EXPECT_EQ(std::fmod(time.at[i], 1.0), 0.0);
            EXPECT_EQ(time.labels[i], std::to_string(static_cast<long long>(time.at[i])));
            if (i > 0) {
                EXPECT_DOUBLE_EQ(time.at[i] - time.at[i - 1], time.step);
            }
        }
    }
}

// The lanes asked for share the height in connector order, equal, a gap between two, filling
// it but for the rounding; a lane not asked for has none.
TEST_F(PositionPlotTest, TheLanesAskedForShareTheHeightInConnectorOrder) {
    for (int k = 0; k < 5; ++k) {
        plot.Record(clock.now(), {k, 1000000 * k, -k, 7}, true);
        clock.advance(milliseconds(50));
    }
    struct Row {
        const char* name;
        std::array<bool, 4> asked;
        int high;
    };
    const std::vector<Row> rows{
        {"all four", {true, true, true, true}, 240},
        {"CN2 hidden", {true, false, true, true}, 240},
        {"CN4 alone", {false, false, false, true}, 97},
        {"none", {false, false, false, false}, 240},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int k = 1; k <= 4; ++k) plot.ShowLane(k, row.asked[static_cast<std::size_t>(k - 1)]);
        const PositionSeries& series = plot.Draw(500, row.high);
        std::vector<const PlotLane*> shown;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(series.lanes[k].shown, row.asked[k]) << k;
            EXPECT_EQ(plot.LaneShown(static_cast<int>(k) + 1), row.asked[k]) << k;
            if (series.lanes[k].shown) shown.push_back(&series.lanes[k]);
        }
        if (shown.empty()) continue;
        EXPECT_EQ(shown.front()->top, 0);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->top,
                      shown[i - 1]->top + shown[i - 1]->height + PositionPlot::LaneGap);
            EXPECT_EQ(shown[i]->height, shown[0]->height);
        }
        const int bottom = shown.back()->top + shown.back()->height;
        EXPECT_LE(bottom, row.high);
        EXPECT_GT(bottom, row.high - static_cast<int>(shown.size()));
    }
    plot.ShowLane(0, false);  // no such connector: nothing changes
    plot.ShowLane(5, false);
    EXPECT_FALSE(plot.LaneShown(0));
    EXPECT_FALSE(plot.LaneShown(5));
}

// CN2's millions beside CN1's tens: each lane's scale is its own counts' with room, so neither
// line is flattened, and each lane has round ticks inside its scale.
TEST_F(PositionPlotTest, EachLaneHasTheScaleOfItsOwnCounts) {
    const std::vector<Counts> reports{
        {5, 2000000, -3, 0}, {9, 2150000, -3, 100}, {7, 1900000, -3, 50}};
    for (const Counts& c : reports) {
        plot.Record(clock.now(), c, true);
        clock.advance(milliseconds(50));
    }
    const PositionSeries& series = plot.Draw(500, 240);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PlotLane& lane = series.lanes[k];
        const CountSpan& span = series.spans[k];
        ASSERT_TRUE(lane.shown);
        EXPECT_LE(lane.counts.low, span.low);
        EXPECT_GE(lane.counts.high, span.high);
        // The line takes at least half its lane, however far apart the lanes' counts are; a flat
        // line sits inside a span of 2.
        const double range = lane.counts.high - lane.counts.low;
        if (span.high > span.low) {
            EXPECT_GE((span.high - span.low) / range, 0.5);
        } else {
            EXPECT_DOUBLE_EQ(range, 2);
        }
        ASSERT_FALSE(lane.counts.at.empty());
        for (const double tick : lane.counts.at) {
            EXPECT_GE(tick, lane.counts.low);
            EXPECT_LE(tick, lane.counts.high);
        }
    }
}

// A lane keeps its scale while its counts fit it and fill a fair part of it, and takes a new one
// when they leave it or shrink well inside it.
TEST_F(PositionPlotTest, ALaneKeepsItsScaleWhileItsCountsFitIt) {
    plot.ChooseWindow(0);
    const auto cn1Scale = [this] {
        const AxisTicks& counts = plot.Draw(500, 240).lanes[0].counts;
        return std::make_pair(counts.low, counts.high);
    };
    Report(0);
    Report(100);
    const auto first = cn1Scale();
    EXPECT_LE(first.first, 0);
    EXPECT_GE(first.second, 100);
    Report(110);
    EXPECT_EQ(cn1Scale(), first);  // a wider span, but inside and filling it

    Report(5000);
    const auto grown = cn1Scale();
    EXPECT_GE(grown.second, 5000);
    EXPECT_LE(grown.first, 0);
    // Ten seconds later only counts near 5000 are in view: far too narrow for the scale.
    for (int k = 0; k < 200; ++k) Report(5000 + k % 3);
    const auto narrowed = cn1Scale();
    EXPECT_GT(narrowed.first, 4000);
    EXPECT_LT(narrowed.second, 6000);
}

// A connector without counts in the view (CN2 of a resolution unit) gives its lane's room to the
// others; before any report every lane asked for stands ready.
TEST_F(PositionPlotTest, ALaneWithNothingToDrawGivesItsRoomAway) {
    const PositionSeries& empty = plot.Draw(500, 240);
    for (const PlotLane& lane : empty.lanes) {
        EXPECT_TRUE(lane.shown);
        EXPECT_EQ(lane.counts.labels, (std::vector<std::string>{"-1", "0", "1"}));
    }
    plot.Record(clock.now(), {1, 0, 2, 3}, false);
    const PositionSeries& series = plot.Draw(500, 240);
    EXPECT_FALSE(series.lanes[1].shown);
    for (const std::size_t k : {0u, 2u, 3u}) EXPECT_TRUE(series.lanes[k].shown) << k;
    // Three lanes share what four did.
    const int bottom = series.lanes[3].top + series.lanes[3].height;
    EXPECT_EQ(bottom, 3 * series.lanes[0].height + 2 * PositionPlot::LaneGap);
    EXPECT_GT(bottom, 240 - 3);
    EXPECT_LE(bottom, 240);
}

}  // namespace
}  // namespace vorn
