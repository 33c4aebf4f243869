#include "app/PositionPlot.h"

#include <algorithm>

namespace vorn {

void PositionPlot::Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts,
                          bool cn2Counts) {
    m_history.Record(now, counts, cn2Counts);
}

void PositionPlot::ChooseWindow(int index) {
    if (index >= 0 && index < static_cast<int>(plot_windows::Windows.size())) m_window = index;
}

std::chrono::milliseconds PositionPlot::Window() const {
    return plot_windows::Windows[static_cast<std::size_t>(m_window)].span;
}

void PositionPlot::SetPaused(bool paused) {
    if (paused && !m_paused) m_frozenEnd = m_history.Newest();
    if (!paused && m_paused) m_resumed = true;
    m_paused = paused;
}

std::chrono::milliseconds PositionPlot::ViewEnd() const {
    return m_paused ? m_frozenEnd : m_history.Newest();
}

const PositionSeries& PositionPlot::Draw(int pointsAcross) {
    // A column per two points across: its lowest and highest count make about one point of the
    // line per point across, which is all a screen shows; wider than any screen buys nothing.
    constexpr int MostColumns = 2048;
    const auto end = ViewEnd();
    m_history.Fill(m_series, end - Window(), end, std::clamp(pointsAcross / 2, 1, MostColumns));
    m_drawn = m_history.Recorded();
    if (!m_paused) m_resumed = false;
    return m_series;
}

std::string PositionPlot::Csv() const {
    const auto end = ViewEnd();
    return m_history.Csv(end - Window(), end);
}

}  // namespace vorn
