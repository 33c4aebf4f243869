/*
 * Turns the recorded history into what the monitor's plot shows: a time window ending at the
 * newest report, or at the frozen end while paused, with one scaled lane per connector. Draw fills
 * the lines first, then ticks the time axis and lays out the lanes, since both read what Fill left
 * in m_series. The count scales carry over from one Draw to the next, so the lanes do not rescale
 * with every report.
 */
#include "app/PositionPlot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorn {

void PositionPlot::Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts,
                          bool cn2Counts) {
    m_history.Record(now, counts, cn2Counts);
}

// An index outside the table leaves the choice as it was, which keeps the unchecked lookup in
// Window() within bounds.
void PositionPlot::ChooseWindow(int index) {
    if (index >= 0 && index < static_cast<int>(plot_windows::Windows.size())) m_window = index;
}

std::chrono::milliseconds PositionPlot::Window() const {
    return plot_windows::Windows[static_cast<std::size_t>(m_window)].span;
}

void PositionPlot::SetPaused(bool paused) {
    // Only the change into pause takes the end time, so pausing twice does not move the view.
    // Recording goes on meanwhile, and a long pause can lose the view's oldest samples from the
    // ring.
    if (paused && !m_paused) m_frozenEnd = m_history.Newest();
    if (!paused && m_paused) m_resumed = true;
    m_paused = paused;
}

std::chrono::milliseconds PositionPlot::ViewEnd() const {
    return m_paused ? m_frozenEnd : m_history.Newest();
}

void PositionPlot::ShowLane(int connector, bool shown) {
    if (connector >= 1 && connector <= 4)
        m_laneAsked[static_cast<std::size_t>(connector - 1)] = shown;
}

bool PositionPlot::LaneShown(int connector) const {
    return connector >= 1 && connector <= 4 && m_laneAsked[static_cast<std::size_t>(connector - 1)];
}

const PositionSeries& PositionPlot::Draw(int pointsAcross, int pointsHigh) {
    // A column per two points across: its lowest and highest count make about one point of the
    // line per point across, which is all a screen shows; wider than any screen buys nothing.
    constexpr int MostColumns = 2048;
    const auto end = ViewEnd();
    m_history.Fill(m_series, end - Window(), end, std::clamp(pointsAcross / 2, 1, MostColumns));
    m_series.time = TickedAxis(m_series.left - m_series.right, 0, MostTimeTicks);
    LayOutLanes(pointsHigh);
    m_drawn = m_history.Recorded();
    if (!m_paused) m_resumed = false;
    return m_series;
}

void PositionPlot::LayOutLanes(int pointsHigh) {
    const auto& lines = m_series.lines;
    // While no line has points, the lanes asked for appear empty; once one has, a lane without
    // points gives up its room to the others.
    const bool nothingDrawn =
        std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line.empty(); });
    int shown = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        m_series.lanes[k].shown = m_laneAsked[k] && (nothingDrawn || !lines[k].empty());
        shown += m_series.lanes[k].shown ? 1 : 0;
    }
    // The zero test also prevents a division by zero. Three lanes share the height less two gaps,
    // and a remainder stays unused at the bottom.
    const int height = shown == 0 ? 0 : std::max((pointsHigh - LaneGap * (shown - 1)) / shown, 1);
    const int most = std::clamp(height / PointsPerCountTick, 2, MostCountTicks);
    int top = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        PlotLane& lane = m_series.lanes[k];
        lane.top = lane.shown ? top : 0;
        lane.height = lane.shown ? height : 0;
        if (lane.shown) top += height + LaneGap;
        Scale(k, most);
    }
}

void PositionPlot::Scale(std::size_t k, int most) {
    AxisTicks& scale = m_series.lanes[k].counts;
    if (!m_series.lines[k].empty()) {
        const double low = m_series.spans[k].low;
        const double high = m_series.spans[k].high;
        // Counts from 100 to 200 get a scale of 75 to 225. It is kept until a count leaves it or
        // the drawn span falls below 37.5, a quarter of its 150.
        const bool fits = m_scaled[k] && low >= scale.low && high <= scale.high &&
                          (high - low) * 4 >= scale.high - scale.low;
        if (!fits) {
            // A quarter of the span on either side, so counts that move on keep it a while.
            const double room = std::max((high - low) / 4, 1.0);
            scale.low = std::floor(low - room);
            scale.high = std::ceil(high + room);
            m_scaled[k] = true;
        }
    } else if (!m_scaled[k]) {
        scale.low = -1;
        scale.high = 1;
    }
    // Ticks are rebuilt even when the limits stay, because `most` changes with the lane height.
    scale = TickedAxis(scale.low, scale.high, most);
}

// Exports the span the plot shows, frozen while paused, with all four connectors whichever lanes
// are shown.
std::string PositionPlot::Csv() const {
    const auto end = ViewEnd();
    return m_history.Csv(end - Window(), end);
}

}  // namespace vorn
