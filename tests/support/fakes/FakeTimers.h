#pragma once

#include <functional>
#include <map>
#include <vector>

#include "seams/ITimers.h"

namespace vorn {

// Timers that tick only when the test says so. tick(id) delivers a tick of a running timer and
// returns false (delivering nothing) for one that does not run, which the caller must look at:
// a tick the window would never get would only hide a wrong rhythm.
class FakeTimers : public ITimers {
  public:
    void start(int id, int periodMs) override {
        m_periods[id] = periodMs;
        m_log.push_back({id, periodMs});
    }
    void stop(int id) override {
        m_periods.erase(id);
        m_log.push_back({id, 0});
    }
    bool isRunning(int id) const override { return m_periods.count(id) != 0; }
    void setTickHandler(std::function<void(int id)> handler) override {
        m_handler = std::move(handler);
    }

    [[nodiscard]] bool tick(int id) {
        if (!isRunning(id) || !m_handler) return false;
        m_handler(id);
        return true;
    }
    int period(int id) const {
        const auto it = m_periods.find(id);
        return it == m_periods.end() ? 0 : it->second;
    }

    // Every start (period > 0) and stop (period 0), in order.
    struct Change {
        int id;
        int periodMs;
    };
    const std::vector<Change>& log() const { return m_log; }

  private:
    std::map<int, int> m_periods;
    std::function<void(int)> m_handler;
    std::vector<Change> m_log;
};

}  // namespace vorn
