#include "app/TransferRhythm.h"

#include "app/MainWindowIds.h"
#include "protocol/PollCycle.h"

namespace vorn {

void TransferRhythm::Enter(Monitor monitor, int range, Bar bar) {
    m_timers->stop(PollCycle::PollTimer);
    if (monitor == Monitor::Stops) m_timers->stop(PollCycle::MonitorTimer);
    m_controls->setRange(main_ids::Progress, 0, range);
    if (bar == Bar::FromZero) m_controls->setProgress(main_ids::Progress, 0);
    m_timers->start(PollCycle::TransferTimer, PollCycle::TransferPeriodMs);
    m_controls->setShown(main_ids::Progress, true);
}

void TransferRhythm::StopTransferTimer() {
    m_timers->stop(PollCycle::TransferTimer);
}

void TransferRhythm::ResumePolling() {
    m_timers->start(PollCycle::PollTimer, PollCycle::PollPeriodMs);
    m_timers->start(PollCycle::MonitorTimer, PollCycle::MonitorPeriodMs);
    m_controls->setShown(main_ids::Progress, false);
}

}  // namespace vorn
