#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/PlotAxis.h"
#include "app/PlotWindows.h"

namespace vorn {

// One position report as the plot keeps it: when it came, in milliseconds since the first report
// the history took, and the four counts. CN2 carries no position on resolution units; such a
// sample's CN2 count is neither drawn nor written.
struct PositionSample {
    std::chrono::milliseconds at{0};
    std::array<std::int32_t, 4> counts{};
    bool cn2Counts = true;
};

// A point of a drawn line: seconds since the first report, and a count.
struct PlotPoint {
    double seconds = 0;
    double count = 0;
    bool operator==(const PlotPoint&) const = default;
};

// The lowest and the highest count of a line drawn; both 0 for a line without points.
struct CountSpan {
    double low = 0;
    double high = 0;
};

// A connector's lane: a band of the plot of its own, across the time axis, with a scale of its
// own, so CN2's millions do not flatten the others' hundreds.
struct PlotLane {
    bool shown = false;
    // In points from the top of the lanes' area, which the lanes share with a gap between two.
    int top = 0;
    int height = 0;
    AxisTicks counts;
};

// What the plot draws for one view: a line per connector (CN1 to CN4) of at most two points per
// bucket with the span of its counts, and the span of time the view covers. The plot adds the
// lanes and the time ticks, in seconds before the view's end.
struct PositionSeries {
    std::array<std::vector<PlotPoint>, 4> lines;
    std::array<CountSpan, 4> spans;
    double left = 0;
    double right = 0;
    AxisTicks time;
    std::array<PlotLane, 4> lanes;
};

// The position reports of the last ten minutes (the longest plot window), oldest first, in a ring
// allocated once: beyond the ring's capacity the oldest go first, so a unit that answers faster
// than the poll cycle asks still costs no more memory, only reach.
class PositionHistory {
  public:
    using Clock = std::chrono::steady_clock;
    // Ten minutes at 27 reports a second; the poll cycle asks for 20.
    static constexpr std::size_t Capacity = 16384;
    static constexpr std::chrono::milliseconds Reach = plot_windows::Longest;

    // A report's counts at `now`. The first report is time zero; a clock that steps back counts
    // as standing still, so the samples stay in order.
    void Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts, bool cn2Counts);

    std::size_t Size() const { return m_size; }
    // Oldest first.
    const PositionSample& At(std::size_t index) const;
    // When the newest sample came; zero while there is none.
    std::chrono::milliseconds Newest() const;
    // How many reports were ever recorded: changes with every report, also once the ring is full.
    std::uint64_t Recorded() const { return m_recorded; }

    // The samples from `from` to `to` (both included) as lines for `buckets` columns: where more
    // than two samples fall in a column, its lowest and its highest count stand for them, in the
    // order they came, so a spike survives and the points drawn stay at most two per column
    // however long the span.
    void Fill(PositionSeries& series, std::chrono::milliseconds from, std::chrono::milliseconds to,
              int buckets) const;
    // The samples from `from` to `to` as the export writes them (see PositionCsvHeader), the
    // times counted from the first of them.
    std::string Csv(std::chrono::milliseconds from, std::chrono::milliseconds to) const;

  private:
    // The first sample at or after `at`.
    std::size_t LowerBound(std::chrono::milliseconds at) const;
    // The first sample after `at`.
    std::size_t UpperBound(std::chrono::milliseconds at) const;

    std::vector<PositionSample> m_ring;  // Capacity samples once the first report came
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    std::uint64_t m_recorded = 0;
    Clock::time_point m_origin{};
};

// The export's first line; each sample follows as a line of the time in seconds since the first
// sample written, with three decimals, and the four counts, comma-separated, "\n" after every
// line. A CN2 count of a resolution unit is left empty: "12.345,100,,-3,0".
inline constexpr const char* PositionCsvHeader = "time (s),CN1,CN2,CN3,CN4";

}  // namespace vorn
