/*
 * Keeps timed position counts in a ring and turns a span of them into lines to draw or CSV text.
 * Record appends at the newest end and drops from the oldest, keeping the times in ascending
 * order. Fill and Csv depend on that order, because both find their range by binary search.
 * Positions passed between the methods count from the oldest sample, and At maps them to ring
 * slots.
 */
#include "app/PositionHistory.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace vorn {
namespace {

using std::chrono::milliseconds;

CountSpan SpanOf(const std::vector<PlotPoint>& line) {
    if (line.empty()) return {};
    CountSpan span{line.front().count, line.front().count};
    for (const PlotPoint& p : line) {
        span.low = std::min(span.low, p.count);
        span.high = std::max(span.high, p.count);
    }
    return span;
}

double Seconds(milliseconds at) {
    return static_cast<double>(at.count()) / 1000.0;
}

}  // namespace

// The ring is allocated and the time origin set on the first call only.
void PositionHistory::Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts,
                             bool cn2Counts) {
    if (m_ring.empty()) {
        m_ring.resize(Capacity);
        m_origin = now;
    }
    milliseconds at = std::chrono::duration_cast<milliseconds>(now - m_origin);
    if (m_size > 0) at = std::max(at, Newest());
    // Makes room before the write: in a full ring the slot written below would be the oldest
    // sample's own, with m_first still pointing at it. With a reach of 600000 ms, a sample at
    // 700000 drops those before 100000 and keeps one at exactly 100000.
    while (m_size > 0 && (At(0).at < at - Reach || m_size == Capacity)) {
        m_first = (m_first + 1) % Capacity;
        --m_size;
    }
    m_ring[(m_first + m_size) % Capacity] = {at, counts, cn2Counts};
    ++m_size;
    ++m_recorded;
}

// The index must be below Size(); it is not checked. With m_first at 16380, index 10 wraps to slot
// 6.
const PositionSample& PositionHistory::At(std::size_t index) const {
    return m_ring[(m_first + index) % Capacity];
}

milliseconds PositionHistory::Newest() const {
    return m_size == 0 ? milliseconds(0) : At(m_size - 1).at;
}

// Samples before low are earlier than `at`, those from high on are not. Equal times give the first
// of them, and m_size comes back when all are earlier.
std::size_t PositionHistory::LowerBound(milliseconds at) const {
    std::size_t low = 0;
    std::size_t high = m_size;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (At(mid).at < at) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// Times are whole milliseconds, so the first sample after `at` is the first at or after `at` + 1.
// The maximum is handled apart because adding 1 would overflow.
std::size_t PositionHistory::UpperBound(milliseconds at) const {
    return at == milliseconds::max() ? m_size : LowerBound(at + milliseconds(1));
}

void PositionHistory::Fill(PositionSeries& series, milliseconds from, milliseconds to,
                           int buckets) const {
    for (auto& line : series.lines) line.clear();
    series.left = Seconds(from);
    series.right = Seconds(to);
    const std::size_t first = LowerBound(from);
    const std::size_t end = UpperBound(to);
    const auto columns = static_cast<std::size_t>(std::max(buckets, 1));
    // With 600 columns, up to 1200 samples are drawn as they are; from 1201 on they are gathered
    // by column.
    const bool everySample = end - first <= 2 * columns;
    const auto span = std::max<std::int64_t>((to - from).count(), 1);
    // With 600 columns over 60000 ms, a sample 30050 ms in falls in column 300. One at exactly
    // `to` would give 600, so it is held to 599.
    const auto columnOf = [&](std::size_t i) {
        const auto into = (At(i).at - from).count();
        return std::min(static_cast<std::size_t>(into * static_cast<std::int64_t>(columns) / span),
                        columns - 1);
    };
    for (std::size_t k = 0; k < series.lines.size(); ++k) {
        auto& line = series.lines[k];
        const auto point = [&](std::size_t i) {
            return PlotPoint{Seconds(At(i).at), static_cast<double>(At(i).counts[k])};
        };
        const auto drawn = [&](std::size_t i) { return k != 1 || At(i).cn2Counts; };
        // The column being gathered: its lowest and highest sample.
        std::size_t column = std::numeric_limits<std::size_t>::max();
        std::size_t lowest = 0;
        std::size_t highest = 0;
        // The maximum value marks that no column has begun. A column whose lowest and highest are
        // the same sample gives one point.
        const auto flush = [&] {
            if (column == std::numeric_limits<std::size_t>::max()) return;
            const std::size_t a = std::min(lowest, highest);
            const std::size_t b = std::max(lowest, highest);
            line.push_back(point(a));
            if (b != a) line.push_back(point(b));
        };
        for (std::size_t i = first; i < end; ++i) {
            if (!drawn(i)) continue;
            if (everySample) {
                line.push_back(point(i));
                continue;
            }
            const std::size_t c = columnOf(i);
            if (c != column) {
                flush();
                column = c;
                lowest = i;
                highest = i;
            } else if (At(i).counts[k] < At(lowest).counts[k]) {
                lowest = i;
            } else if (At(i).counts[k] > At(highest).counts[k]) {
                highest = i;
            }
        }
        // The last column has no successor to flush it. When every sample is drawn, no column was
        // begun and this adds nothing.
        flush();
        series.spans[k] = SpanOf(line);
    }
}

std::string PositionHistory::Csv(milliseconds from, milliseconds to) const {
    std::string text = std::string(PositionCsvHeader) + "\n";
    const std::size_t first = LowerBound(from);
    const std::size_t end = UpperBound(to);
    for (std::size_t i = first; i < end; ++i) {
        const PositionSample& s = At(i);
        // Whole milliseconds since the first written, without the locale's decimal mark.
        char time[32];
        // Never negative, as the samples are in time order, so the remainder needs no sign
        // handling: 12345 becomes "12.345".
        const auto ms = static_cast<long long>((s.at - At(first).at).count());
        std::snprintf(time, sizeof time, "%lld.%03lld", ms / 1000, ms % 1000);
        text += time;
        for (std::size_t k = 0; k < s.counts.size(); ++k) {
            text += ',';
            if (k != 1 || s.cn2Counts) text += std::to_string(s.counts[k]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace vorn
