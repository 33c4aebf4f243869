#include "qt/QtTimers.h"

#include <QTimer>

namespace vorn {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {}

QtTimers::~QtTimers() {
    for (auto& [id, entry] : m_timers) entry.timer->stop();
}

void QtTimers::start(int id, int periodMs) {
    Entry& entry = m_timers[id];
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        QObject::connect(entry.timer.get(), &QTimer::timeout, this, [this, id] { OnTimeout(id); });
    }
    ++entry.generation;
    entry.tickWaiting = false;
    entry.timer->start(periodMs);
}

void QtTimers::stop(int id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    ++it->second.generation;
    it->second.tickWaiting = false;
    it->second.timer->stop();
}

bool QtTimers::isRunning(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.timer->isActive();
}

int QtTimers::period(int id) const {
    const auto it = m_timers.find(id);
    return it == m_timers.end() || !it->second.timer->isActive() ? 0 : it->second.timer->interval();
}

void QtTimers::setTickHandler(std::function<void(int id)> handler) {
    m_handler = std::move(handler);
}

void QtTimers::OnTimeout(int id) {
    Entry& entry = m_timers[id];
    if (entry.tickWaiting) return;
    entry.tickWaiting = true;
    const unsigned generation = entry.generation;
    QMetaObject::invokeMethod(
        this, [this, id, generation] { Deliver(id, generation); }, Qt::QueuedConnection);
}

void QtTimers::Deliver(int id, unsigned generation) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end() || it->second.generation != generation) return;
    it->second.tickWaiting = false;
    if (!it->second.timer->isActive()) return;
    if (m_handler) m_handler(id);
}

}  // namespace vorn
