#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

#include "seams/ITimers.h"
#include "seams/TickSchedule.h"

namespace vorn {

// Window timers by identifier on the schedule of seams/TickSchedule.h: one precise Qt timer wakes
// the thread for the next tick, so timers that tick together cost one wake-up, and the ticks due
// are handed to the tick handler from that timer's own event. The Qt timer is armed for the next
// tick before any handler runs, so a modal box opened from a tick keeps receiving ticks, as the
// timer cycle expects. A tick taken while a box opened by an earlier handler of the same wake-up
// was open stands in for the one still waiting, and a tick whose timer was stopped or restarted
// meanwhile is dropped: a busy window thread never gets a burst of stale ticks.
class QtTimers : public QObject, public ITimers {
    Q_OBJECT
  public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;

    void start(int id, int periodMs) override;
    void stop(int id) override;
    bool isRunning(int id) const override;
    void setTickHandler(std::function<void(int id)> handler) override;

    int period(int id) const;
    // When a running timer ticks next.
    std::optional<TickSchedule::TimePoint> nextTick(int id) const { return m_schedule.Due(id); }

  private:
    void OnWake();
    void Arm();

    TickSchedule m_schedule;
    QTimer m_wake;
    // Per timer, the latest tick taken from the schedule, start or stop; a tick is handed over
    // only while it is still the latest.
    std::map<int, unsigned> m_stamps;
    std::function<void(int)> m_handler;
};

}  // namespace vorn
