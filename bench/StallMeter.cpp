/*
 * Measures how late a 1 ms timer fires and keeps each delay with its end time and its share of
 * painting. BeginPhase() sets the starting points, every beat goes through Record(), and
 * EndPhase() adds the last open gap before it stores the phase. Beats outside a phase are dropped.
 * Summarise() works on a stored phase alone and changes nothing.
 */
#include "StallMeter.h"

#include <algorithm>
#include <cmath>

namespace vorn::bench {

namespace {

double MsBetween(StallMeter::Clock::time_point from, StallMeter::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Nearest rank: the smallest sample that at least q of all samples do not exceed.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    // With 150 samples and q = 0.99 the product is 148.5, the rank 149 and the index 148. The
    // clamp keeps the rank at 1 or more when q is 0.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

StallMeter::StallMeter(std::function<double()> paintClock) : m_paintClock(std::move(paintClock)) {
    m_heartbeat.setTimerType(Qt::PreciseTimer);
    m_heartbeat.setInterval(1);
    QObject::connect(&m_heartbeat, &QTimer::timeout, &m_heartbeat, [this] { OnBeat(); });
    m_heartbeat.start();
}

void StallMeter::BeginPhase(std::string name) {
    if (m_current) EndPhase();
    m_lastBeat = Clock::now();
    m_lastPaint = m_paintClock();
    m_current = Phase{std::move(name), m_lastBeat, m_lastBeat, {}, {}, {}};
}

void StallMeter::EndPhase() {
    if (!m_current) return;
    const auto now = Clock::now();
    Record(now);
    m_current->end = now;
    m_phases.push_back(std::move(*m_current));
    m_current.reset();
}

void StallMeter::OnBeat() {
    if (!m_current) return;
    Record(Clock::now());
}

void StallMeter::Record(Clock::time_point now) {
    const double paint = m_paintClock();
    // The three lists grow together, so one index means the same gap in each; Summarise() relies
    // on that.
    m_current->gapsMs.push_back(MsBetween(m_lastBeat, now));
    m_current->atMs.push_back(MsBetween(m_current->begin, now));
    m_current->paintMs.push_back(paint - m_lastPaint);
    m_lastBeat = now;
    m_lastPaint = paint;
}

StallMeter::Figures StallMeter::Summarise(const Phase& phase) {
    std::vector<double> sorted = phase.gapsMs;
    std::sort(sorted.begin(), sorted.end());
    Figures f;
    f.samples = sorted.size();
    if (sorted.empty()) return f;
    f.longestMs = sorted.back();
    const auto longest = std::max_element(phase.gapsMs.begin(), phase.gapsMs.end());
    f.longestAtMs = phase.atMs[static_cast<std::size_t>(longest - phase.gapsMs.begin())];
    for (std::size_t i = 0; i < phase.gapsMs.size(); ++i) {
        // The maximum is taken over all gaps after painting is subtracted, so it may come from
        // another gap than longestMs: 30 ms with 25 painting and 12 ms with 1 give 11.
        f.longestUnpaintedMs = std::max(f.longestUnpaintedMs, phase.gapsMs[i] - phase.paintMs[i]);
    }
    f.p99Ms = Quantile(sorted, 0.99);
    f.medianMs = Quantile(sorted, 0.5);
    return f;
}

}  // namespace vorn::bench
