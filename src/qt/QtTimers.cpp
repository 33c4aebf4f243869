#include "qt/QtTimers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vorn {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, this, [this] { OnWake(); });
}

QtTimers::~QtTimers() {
    m_wake.stop();
}

void QtTimers::start(int id, int periodMs) {
    ++m_stamps[id];
    m_schedule.Start(id, periodMs, TickSchedule::Clock::now());
    Arm();
}

void QtTimers::stop(int id) {
    const auto it = m_stamps.find(id);
    if (it == m_stamps.end()) return;
    ++it->second;
    m_schedule.Stop(id);
    Arm();
}

bool QtTimers::isRunning(int id) const {
    return m_schedule.Running(id);
}

int QtTimers::period(int id) const {
    return m_schedule.Period(id);
}

void QtTimers::setTickHandler(std::function<void(int id)> handler) {
    m_handler = std::move(handler);
}

void QtTimers::OnWake() {
    std::vector<std::pair<int, unsigned>> ticks;
    for (const int id : m_schedule.TakeDue(TickSchedule::Clock::now())) {
        ticks.emplace_back(id, ++m_stamps[id]);
    }
    Arm();
    for (const auto& [id, stamp] : ticks) {
        if (m_stamps[id] != stamp) continue;
        if (m_handler) m_handler(id);
    }
}

// Rounded up, so the thread is never woken before the tick is due.
void QtTimers::Arm() {
    const auto next = m_schedule.Next();
    if (!next) {
        m_wake.stop();
        return;
    }
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*next - TickSchedule::Clock::now());
    m_wake.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

}  // namespace vorn
