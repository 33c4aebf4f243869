#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::bench {

// Gaps between successive turns of the window thread's event loop, seen by a 1 ms precise
// heartbeat. A handler that keeps the thread busy shows as one long gap; modal loops (message
// boxes, dialogs) keep the heartbeat going, so waiting for an answer is no gap.
class StallMeter {
  public:
    using Clock = std::chrono::steady_clock;

    struct Phase {
        std::string name;
        Clock::time_point begin;
        Clock::time_point end;
        std::vector<double> gapsMs;   // one per heartbeat turn, in order
        std::vector<double> atMs;     // when each gap ended, from begin
        std::vector<double> paintMs;  // how much of each gap went to painting
    };

    struct Figures {
        std::size_t samples = 0;
        double longestMs = 0;
        double longestAtMs = 0;  // when the longest gap ended, from the phase's begin
        double p99Ms = 0;
        double medianMs = 0;
        // The longest gap less its painting: what the timer cycle, the line and the handlers
        // took.
        double longestUnpaintedMs = 0;
    };

    // paintClock: milliseconds spent painting so far, to tell painting from the rest.
    explicit StallMeter(std::function<double()> paintClock);
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    void BeginPhase(std::string name);
    // Closes the open phase with the gap up to this moment.
    void EndPhase();
    bool InPhase() const { return m_current.has_value(); }

    const std::vector<Phase>& Phases() const { return m_phases; }
    static Figures Summarise(const Phase& phase);

  private:
    void OnBeat();
    void Record(Clock::time_point now);

    std::function<double()> m_paintClock;
    QTimer m_heartbeat;
    Clock::time_point m_lastBeat;
    double m_lastPaint = 0;
    std::optional<Phase> m_current;
    std::vector<Phase> m_phases;
};

}  // namespace vorn::bench
