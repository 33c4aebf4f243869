/*
 * Adds up the periods of poll and transfer ticks while the panel is shown, reports once PeriodMs
 * is reached, then counts from zero again.
 */
#include "app/PortListRefresh.h"

#include "protocol/PollCycle.h"

namespace vorn {

bool PortListRefresh::OnTick(int id, bool panelShown) {
    if (!panelShown) return false;
    if (id == PollCycle::PollTimer) {
        m_elapsedMs += PollCycle::PollPeriodMs;
    } else if (id == PollCycle::TransferTimer) {
        m_elapsedMs += PollCycle::TransferPeriodMs;
    }
    if (m_elapsedMs < PeriodMs) return false;
    m_elapsedMs = 0;
    return true;
}

}  // namespace vorn
