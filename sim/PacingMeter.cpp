/*
 * Turns read times into per-byte gaps: StartRead() sets the gap for a read's first byte, and
 * Next() sorts it into paced, late or violating while keeping the totals.
 */
#include "PacingMeter.h"

#include <algorithm>

namespace vorn::sim {

void PacingMeter::StartRead(std::int64_t nowUs) {
    m_pendingGapUs.reset();
    if (m_lastReadUs) m_pendingGapUs = nowUs - *m_lastReadUs;
    m_lastReadUs = nowUs;
    m_firstOfRead = true;
}

PacingMeter::Byte PacingMeter::Next() {
    Byte byte;
    if (m_firstOfRead) {
        // Empty only for the first read after start: its first byte has nothing before it.
        byte.gapUs = m_pendingGapUs;
        m_firstOfRead = false;
    } else {
        byte.gapUs = 0;
    }
    ++m_bytes;
    byte.previousGapUs = m_previousGapUs;
    m_previousGapUs = byte.gapUs;
    if (!byte.gapUs) return byte;
    m_minimumGapUs = m_minimumGapUs ? std::min(*m_minimumGapUs, *byte.gapUs) : *byte.gapUs;
    if (*byte.gapUs >= kMinimumGapUs) return byte;
    // Gaps of 13 then 8 ms total 21 and make a late read; 12 then 7 total 19 and make a violation.
    byte.lateRead = byte.previousGapUs && *byte.previousGapUs + *byte.gapUs >= 2 * kMinimumGapUs;
    byte.violation = !byte.lateRead;
    ++(byte.lateRead ? m_lateReads : m_violations);
    return byte;
}

}  // namespace vorn::sim
