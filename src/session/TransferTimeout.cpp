/*
 * Times one awaited answer, starting at the first tick that finds the line idle or again at a
 * later report.
 */
#include "session/TransferTimeout.h"

namespace vorn {

void TransferTimeout::ProgressReported(Clock::time_point now) {
    if (m_since) m_since = now;
}

TransferTimeout::Awaited TransferTimeout::Overdue(Clock::time_point now, bool lineIdle) {
    if (m_awaited == Awaited::Nothing) return Awaited::Nothing;
    if (!m_since) {
        if (lineIdle) m_since = now;
        return Awaited::Nothing;
    }
    if (now - *m_since < m_limit) return Awaited::Nothing;
    // Stop clears m_awaited, so it is copied first.
    const Awaited overdue = m_awaited;
    Stop();
    return overdue;
}

}  // namespace vorn
