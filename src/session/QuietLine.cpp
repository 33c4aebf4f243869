/*
 * Silence is measured between calls by comparing byte counts, so Ready must be polled: new bytes
 * are timed at the call that notices them, not at their arrival.
 */
#include "session/QuietLine.h"

namespace vorn {

void QuietLine::Opened(Clock::time_point now, std::uint64_t receivedSoFar) {
    m_waiting = true;
    m_opened = now;
    m_lastByte = now;
    m_received = receivedSoFar;
}

bool QuietLine::Ready(Clock::time_point now, std::uint64_t receivedSoFar) {
    if (!m_waiting) return false;
    if (receivedSoFar != m_received) {
        m_received = receivedSoFar;
        m_lastByte = now;
    }
    if (now - m_lastByte < QuietFor && now - m_opened < GiveUpAfter) return false;
    m_waiting = false;
    return true;
}

}  // namespace vorn
