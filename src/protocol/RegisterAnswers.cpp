/*
 * Matches register values cut from the receive stream to the reads and writes noted earlier, by
 * address and stream position. FrameQueued adds an entry, Take removes one and remembers where its
 * value ended, and CutShortBefore uses that end once.
 */
#include "protocol/RegisterAnswers.h"

#include <algorithm>

#include "wire/Codes.h"

namespace vorn {

void RegisterAnswers::FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) {
    // Reads and writes both begin with the address, low byte first.
    if ((code == cmd::RegisterRead || code == cmd::RegisterWrite) && payload.size() >= 2) {
        if (m_owed.size() == MaxOwed) m_owed.pop_front();
        const auto address = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
        m_owed.push_back({address, m_serial.Received()});
    }
    m_next.FrameQueued(code, payload);
}

bool RegisterAnswers::Take(std::uint16_t address, std::uint64_t at) {
    const auto owed = std::find_if(m_owed.begin(), m_owed.end(), [&](const Entry& o) {
        return o.address == address && o.from <= at;
    });
    if (owed == m_owed.end()) return false;
    m_owed.erase(owed);
    // A value is its code byte plus six payload bytes: begun at 100, it ends at 107, where the
    // next code belongs.
    m_lastTaken = Taken{address, at + 1 + rsp::RegisterValueLength};
    return true;
}

std::optional<std::uint16_t> RegisterAnswers::CutShortBefore(std::uint64_t at) {
    if (!m_lastTaken || at != m_lastTaken->end) return std::nullopt;
    const std::uint16_t address = m_lastTaken->address;
    m_lastTaken.reset();
    return address;
}

}  // namespace vorn
