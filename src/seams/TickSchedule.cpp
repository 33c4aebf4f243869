/*
 * Keeps a due time per timer identifier and moves it on when TakeDue collects the timer. Start
 * places the first tick on a mark counted from the clock's epoch, which is what lines up timers
 * started at different moments. Callers pass the time in, so nothing here reads a clock.
 */
#include "seams/TickSchedule.h"

namespace vorn {

TickSchedule::Clock::duration TickSchedule::MarksFor(Clock::duration period) {
    using std::chrono::milliseconds;
    for (const milliseconds spacing :
         {milliseconds(100), milliseconds(50), milliseconds(20), milliseconds(10)}) {
        // The size test keeps out a zero period, whose remainder is zero for each spacing. A 60 ms
        // period fails 100 and 50 and gets 20.
        if (period >= spacing && period % spacing == Clock::duration::zero()) return spacing;
    }
    return Clock::duration::zero();
}

TickSchedule::TimePoint TickSchedule::MarkAtOrAfter(TimePoint moment, Clock::duration spacing) {
    if (spacing <= Clock::duration::zero()) return moment;
    const Clock::duration sinceMark = moment.time_since_epoch() % spacing;
    // With 20 ms marks, a moment at 47 ms is 7 past one and moves to 60.
    return sinceMark == Clock::duration::zero() ? moment : moment - sinceMark + spacing;
}

TickSchedule::TimePoint TickSchedule::FirstTick(Clock::duration period, TimePoint now) {
    return MarkAtOrAfter(now + period, MarksFor(period));
}

void TickSchedule::Start(int id, int periodMs, TimePoint now) {
    const Clock::duration period = std::chrono::milliseconds(periodMs < 0 ? 0 : periodMs);
    m_timers[id] = Timer{period, FirstTick(period, now)};
}

void TickSchedule::Stop(int id) {
    m_timers.erase(id);
}

bool TickSchedule::Running(int id) const {
    return m_timers.count(id) != 0;
}

int TickSchedule::Period(int id) const {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return 0;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(it->second.period).count());
}

std::optional<TickSchedule::TimePoint> TickSchedule::Due(int id) const {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return std::nullopt;
    return it->second.due;
}

std::optional<TickSchedule::TimePoint> TickSchedule::Next() const {
    std::optional<TimePoint> next;
    for (const auto& [id, timer] : m_timers) {
        if (!next || timer.due < *next) next = timer.due;
    }
    return next;
}

std::vector<int> TickSchedule::TakeDue(TimePoint now) {
    std::vector<int> due;
    for (auto& [id, timer] : m_timers) {
        if (timer.due > now) continue;
        due.push_back(id);
        // Counting from the old due time keeps a late call from shifting the rhythm: a 20 ms timer
        // due at 100 and taken at 107 is next due at 120. Taken at 125, it restarts from there and
        // is due at 160.
        timer.due += timer.period;
        // Behind by a period or more: this one tick stands for all that were missed.
        if (timer.due <= now) timer.due = FirstTick(timer.period, now);
    }
    return due;
}

}  // namespace vorn
