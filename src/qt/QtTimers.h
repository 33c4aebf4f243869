#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "qt/QtWakes.h"
#include "seams/ITimers.h"
#include "seams/TickSchedule.h"

namespace vorn {

// Window timers by identifier on the schedule of seams/TickSchedule.h, woken by the thread's one
// Qt timer (qt/QtWakes.h), so ticks that fall together, of this window's timers, another
// window's or the port's gathering, cost one wake-up. The ticks due are handed to the tick
// handler from that timer's own event, after the timer has been armed for the next one, so a
// modal box opened from a tick keeps receiving ticks, as the timer cycle expects. A tick taken
// while a box opened by an earlier handler of the same wake-up was open stands in for the one
// still waiting, and a tick whose timer was stopped or restarted meanwhile is dropped: a busy
// window thread never gets a burst of stale ticks.
class QtTimers : public QObject, public ITimers, private QtWakes::Client {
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
    std::optional<QtWakes::TimePoint> NextWake() const override { return m_schedule.Next(); }
    void TakeDue(QtWakes::TimePoint now) override;
    void ServeTaken() override;

    TickSchedule m_schedule;
    // Per timer, the latest tick taken from the schedule, start or stop; a tick is handed over
    // only while it is still the latest.
    std::map<int, unsigned> m_stamps;
    std::vector<std::pair<int, unsigned>> m_taken;
    std::function<void(int)> m_handler;
};

}  // namespace vorn
