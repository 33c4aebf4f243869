/*
 * Holds bytes back until the gap since the last reported write has passed. Bytes enter through
 * Hand, the port asks TimerWait and DueByte, and Wrote must follow each actual write, since
 * DueByte only looks at the front byte and would offer it again.
 */
#include "link/BytePacer.h"

#include <utility>

namespace vorn {

BytePacer::BytePacer(Now now) : m_now(std::move(now)) {}

void BytePacer::BindTo(const std::string& device) {
    // m_lastWrite stays, so the gap holds across a change of device too.
    if (device != m_device) m_waiting.clear();
    m_device = device;
}

void BytePacer::Hand(std::span<const std::uint8_t> bytes) {
    m_waiting.insert(m_waiting.end(), bytes.begin(), bytes.end());
}

void BytePacer::Drop() {
    m_waiting.clear();
}

std::optional<BytePacer::Clock::duration> BytePacer::UntilDue() const {
    if (m_waiting.empty()) return std::nullopt;
    if (!m_lastWrite) return Clock::duration::zero();
    const auto remaining = *m_lastWrite + MinGap - m_now();
    return remaining > Clock::duration::zero() ? remaining : Clock::duration::zero();
}

std::optional<std::chrono::milliseconds> BytePacer::TimerWait() const {
    using std::chrono::milliseconds;
    const auto remaining = UntilDue();
    if (!remaining) return std::nullopt;
    // The cast truncates: 10.7 ms left gives a 10 ms wait, and the last 0.7 ms gives 0.
    if (*remaining > milliseconds(1)) return std::chrono::duration_cast<milliseconds>(*remaining);
    return milliseconds(0);
}

std::optional<std::uint8_t> BytePacer::DueByte() const {
    const auto wait = UntilDue();
    if (!wait || *wait > Clock::duration::zero()) return std::nullopt;
    return m_waiting.front();
}

void BytePacer::Wrote() {
    if (m_waiting.empty()) return;
    // Read before the observer runs, so time spent there does not lengthen the gap.
    const auto now = m_now();
    if (m_observer) {
        std::optional<Clock::duration> gap;
        if (m_lastWrite) gap = now - *m_lastWrite;
        m_observer(m_waiting.front(), gap);
    }
    m_waiting.pop_front();
    m_lastWrite = now;
}

}  // namespace vorn
