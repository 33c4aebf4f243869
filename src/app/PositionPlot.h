#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/PositionHistory.h"

namespace vorn {

// The monitor's position plot without its widgets: the history of the reports, the time window
// chosen from the plot windows' table, and the pause. A pause freezes the view at the newest
// report it had, while recording goes on, so nothing the unit did in the meantime is lost: on
// resume the view shows it, and an export taken while paused writes what the frozen view shows.
class PositionPlot {
  public:
    using Clock = PositionHistory::Clock;

    void Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts, bool cn2Counts);

    // An index into the plot windows' table; one outside it keeps the window as it is.
    void ChooseWindow(int index);
    int WindowIndex() const { return m_window; }
    std::chrono::milliseconds Window() const;

    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }

    // Whether a redraw would show anything new: a report came since the last one, and the view
    // is not frozen.
    bool HasNew() const { return !m_paused && (m_resumed || m_history.Recorded() != m_drawn); }
    // The view's series for a plot `pointsAcross` wide: a column of the history's per two
    // points, so the line holds about as many points as the plot is wide.
    const PositionSeries& Draw(int pointsAcross);
    // The samples the view covers, as the export writes them.
    std::string Csv() const;

    const PositionHistory& History() const { return m_history; }

  private:
    // The view ends at the newest report, or at the one that was newest when paused.
    std::chrono::milliseconds ViewEnd() const;

    PositionHistory m_history;
    PositionSeries m_series;
    int m_window = plot_windows::DefaultIndex;
    bool m_paused = false;
    std::chrono::milliseconds m_frozenEnd{0};
    std::uint64_t m_drawn = 0;
    // Resumed since the last draw: the view moves on to the newest report, even if none came.
    bool m_resumed = false;
};

}  // namespace vorn
