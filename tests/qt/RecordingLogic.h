#pragma once

#include <functional>
#include <set>
#include <vector>

#include "seams/IControls.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"

namespace vorn::test {

// A window logic that records what the skin hands it. Keys in `swallow` are swallowed; the
// cancel command ends the window unless `cancelEnds` is cleared.
class RecordingLogic : public IWindowLogic {
  public:
    void Attach(IControls& controls, ITimers& timers) override {
        m_controls = &controls;
        m_timers = &timers;
    }
    void OnInitDialog() override {
        ++initCalls;
        if (onInit) onInit(*m_controls);
    }
    void OnCommand(int id) override {
        commands.push_back(id);
        if (id == kIdCancel && cancelEnds) m_controls->endDialog(kIdCancel);
        if (onCommand) onCommand(id, *m_controls);
    }
    bool PreTranslateKeyDown(Key key) override {
        keys.push_back(key);
        return swallow.count(key) != 0;
    }

    IControls& controls() { return *m_controls; }
    ITimers& timers() { return *m_timers; }

    std::vector<int> commands;
    std::vector<Key> keys;
    std::set<Key> swallow;
    bool cancelEnds = true;
    int initCalls = 0;
    std::function<void(IControls&)> onInit;
    std::function<void(int, IControls&)> onCommand;

  private:
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
};

}  // namespace vorn::test
