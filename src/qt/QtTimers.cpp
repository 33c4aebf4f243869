#include "qt/QtTimers.h"

#include <utility>
#include <vector>

namespace vorn {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {
    QtWakes::Register(*this, QtWakes::Order::Others);
}

QtTimers::~QtTimers() {
    QtWakes::Unregister(*this);
}

void QtTimers::start(int id, int periodMs) {
    ++m_stamps[id];
    m_schedule.Start(id, periodMs, TickSchedule::Clock::now());
    QtWakes::Rearm();
}

void QtTimers::stop(int id) {
    const auto it = m_stamps.find(id);
    if (it == m_stamps.end()) return;
    ++it->second;
    m_schedule.Stop(id);
    QtWakes::Rearm();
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

void QtTimers::TakeDue(QtWakes::TimePoint now) {
    for (const int id : m_schedule.TakeDue(now)) m_taken.emplace_back(id, ++m_stamps[id]);
}

void QtTimers::ServeTaken() {
    std::vector<std::pair<int, unsigned>> ticks;
    ticks.swap(m_taken);
    for (const auto& [id, stamp] : ticks) {
        if (m_stamps[id] != stamp) continue;
        if (m_handler) m_handler(id);
    }
}

}  // namespace vorn
