#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/PositionHistory.h"

namespace vorn {

// The monitor's position plot without its widgets: the history of the reports, the time window
// chosen from the plot windows' table, the pause and the lanes. A pause freezes the view at the
// newest report it had, while recording goes on, so nothing the unit did in the meantime is lost:
// on resume the view shows it, and an export taken while paused writes what the frozen view
// shows.
//
// Each connector the operator keeps shown gets a lane of its own, the lanes one above the other
// in connector order sharing the plot's height. A lane keeps its scale while its counts stay
// inside it and fill a fair part of it, so its labels do not move on every draw; otherwise it
// takes the counts' span again with a quarter of it for room on either side, ticked on round
// numbers. A connector with nothing to draw in the view (CN2 of a resolution unit) gives its
// room to the others.
class PositionPlot {
  public:
    using Clock = PositionHistory::Clock;
    static constexpr int LaneGap = 6;
    // Points of a lane's height per tick of its counts, and the most ticks of a lane.
    static constexpr int PointsPerCountTick = 16;
    static constexpr int MostCountTicks = 6;
    static constexpr int MostTimeTicks = 7;

    void Record(Clock::time_point now, const std::array<std::int32_t, 4>& counts, bool cn2Counts);

    // An index into the plot windows' table; one outside it keeps the window as it is.
    void ChooseWindow(int index);
    int WindowIndex() const { return m_window; }
    std::chrono::milliseconds Window() const;

    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }

    // Whether a connector's lane (1 to 4) is asked for; all four are at first.
    void ShowLane(int connector, bool shown);
    bool LaneShown(int connector) const;

    // Whether a redraw would show anything new: a report came since the last one, and the view
    // is not frozen.
    bool HasNew() const { return !m_paused && (m_resumed || m_history.Recorded() != m_drawn); }
    // The view's series for a plot `pointsAcross` wide and `pointsHigh` high: a column of the
    // history's per two points, so the line holds about as many points as the plot is wide, and
    // the lanes with their scales.
    const PositionSeries& Draw(int pointsAcross, int pointsHigh);
    // The samples the view covers, as the export writes them.
    std::string Csv() const;

    const PositionHistory& History() const { return m_history; }

  private:
    // The view ends at the newest report, or at the one that was newest when paused.
    std::chrono::milliseconds ViewEnd() const;
    void LayOutLanes(int pointsHigh);
    // A lane's counts scale for `most` ticks: the one it had while the counts fit it.
    void Scale(std::size_t lane, int most);

    PositionHistory m_history;
    PositionSeries m_series;
    int m_window = plot_windows::DefaultIndex;
    bool m_paused = false;
    std::chrono::milliseconds m_frozenEnd{0};
    std::uint64_t m_drawn = 0;
    // Resumed since the last draw: the view moves on to the newest report, even if none came.
    bool m_resumed = false;
    std::array<bool, 4> m_laneAsked{true, true, true, true};
    // Whether a lane's counts have given it a scale yet; before, it shows -1 to 1.
    std::array<bool, 4> m_scaled{};
};

}  // namespace vorn
