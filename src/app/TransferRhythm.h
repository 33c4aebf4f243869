#pragma once

#include "seams/IControls.h"
#include "seams/ITimers.h"

namespace vorn {

// The timers and the bar of the main window around every memory read and transfer, in one place:
// at its start the poll timer stops (and the monitor timer, unless the download leaves it
// running), the bar takes the range and the transfer timer starts; at its end the transfer timer
// stops first (no tick while the box that says how it ended is open), then polling resumes.
class TransferRhythm {
  public:
    void Attach(IControls& controls, ITimers& timers) {
        m_controls = &controls;
        m_timers = &timers;
    }

    enum class Monitor { Stops, KeepsRunning };
    enum class Bar { FromZero, WhereItIs };
    void Enter(Monitor monitor, int range, Bar bar);
    void StopTransferTimer();
    void ResumePolling();

  private:
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
};

}  // namespace vorn
