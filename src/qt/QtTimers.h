#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "seams/ITimers.h"

class QTimer;

namespace vorn {

// Window timers by identifier over QTimer. A timeout is handed to the tick handler through the
// event queue rather than from inside the timer's own event, because Qt holds back a timer's
// next timeout while its previous one is still being delivered; this way a modal box opened from
// a tick keeps receiving that timer's ticks, as the timer cycle expects. At most one tick per
// timer waits in the queue, so a busy window thread never gets a burst of stale ticks, and a
// tick that was waiting when its timer was stopped or restarted is dropped.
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

  private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        unsigned generation = 0;
        bool tickWaiting = false;
    };
    void OnTimeout(int id);
    void Deliver(int id, unsigned generation);

    std::map<int, Entry> m_timers;
    std::function<void(int)> m_handler;
};

}  // namespace vorn
