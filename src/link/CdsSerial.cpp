#include "link/CdsSerial.h"

#include <algorithm>
#include <array>

namespace vorn {

CdsSerial::CdsSerial(IPort& port) : m_port(port) {
    m_receive.Allocate(ReceiveCapacity);
    m_transmit.Allocate(TransmitCapacity);
}

CdsSerial::~CdsSerial() {
    if (m_port.isOpen()) m_port.close();
}

bool CdsSerial::QueueCommand(std::uint8_t code, std::span<const std::uint8_t> payload) {
    // Checked up front so a frame is never split across a refusal.
    if (static_cast<std::size_t>(m_transmit.Room()) < 1 + payload.size()) return false;
    const std::array<std::uint8_t, 1> head{code};
    m_transmit.Push(head);
    m_transmit.Push(payload);
    m_queued += 1 + payload.size();
    m_frameEnds.push_back(m_queued);
    if (m_observer != nullptr) m_observer->FrameQueued(code, payload);
    return true;
}

bool CdsSerial::QueueCommand(std::uint8_t code, const std::uint8_t* payload, int length) {
    if (length < 0 || (payload == nullptr && length > 0)) return false;
    return QueueCommand(code,
                        std::span<const std::uint8_t>(payload, static_cast<std::size_t>(length)));
}

int CdsSerial::SendSlice() {
    if (SliceGoingOut()) return 0;
    std::array<std::uint8_t, SliceSize> slice{};
    const int taken = m_transmit.Take(slice);
    m_handed += static_cast<std::uint64_t>(std::max(taken, 0));
    while (!m_frameEnds.empty() && m_frameEnds.front() <= m_handed) {
        m_frontStart = m_frameEnds.front();
        m_frameEnds.pop_front();
    }
    if (taken > 0 && m_port.isOpen()) {
        m_port.writePaced(
            std::span<const std::uint8_t>(slice.data(), static_cast<std::size_t>(taken)));
    }
    return taken;
}

bool CdsSerial::CutFrame(std::uint8_t& code, std::span<std::uint8_t, rsp::MaxPayload> payload) {
    std::array<std::uint8_t, 1> head{};
    if (!m_receive.Peek(head)) return false;
    const int length = rsp::PayloadLength(head[0]);
    // The code byte plus all of its payload must be here; a partial frame holds back the rest.
    if (m_receive.Count() <= length) return false;
    m_lastCutAt = m_received - static_cast<std::uint64_t>(m_receive.Count());
    m_receive.Take(head);
    m_receive.Take(payload.first(static_cast<std::size_t>(length)));
    code = head[0];
    if (m_observer != nullptr) {
        m_observer->FrameCut(code, payload.first(static_cast<std::size_t>(length)));
    }
    return true;
}

void CdsSerial::DropFramesNotBegun() {
    // The frame at the front of the ring has begun once a byte of it was handed over.
    const bool begun = !m_frameEnds.empty() && m_handed > m_frontStart;
    const std::uint64_t keep = begun ? m_frameEnds.front() - m_handed : 0;
    std::array<std::uint8_t, TransmitCapacity> rest{};
    const int held = m_transmit.Take(rest);
    m_transmit.Push(std::span<const std::uint8_t>(rest.data(), static_cast<std::size_t>(keep)));
    m_queued -= static_cast<std::uint64_t>(held) - keep;
    while (m_frameEnds.size() > (begun ? 1u : 0u)) m_frameEnds.pop_back();
}

void CdsSerial::DropQueued() {
    std::array<std::uint8_t, TransmitCapacity> rest{};
    m_queued -= static_cast<std::uint64_t>(m_transmit.Take(rest));
    m_frameEnds.clear();
    m_frontStart = m_handed;
}

void CdsSerial::DropReceived() {
    std::array<std::uint8_t, 256> rest{};
    while (m_receive.Take(rest) > 0) {
    }
}

void CdsSerial::OnComEvent(unsigned eventBits) {
    if ((eventBits & IPort::DataReceived) == 0) return;
    std::array<std::uint8_t, ReceiveReadSize> chunk{};
    const int got = m_port.read(chunk);
    if (got <= 0) return;
    const auto n = static_cast<std::size_t>(std::min(got, ReceiveReadSize));
    const auto kept = std::min(n, static_cast<std::size_t>(m_receive.Room()));
    m_receive.Push(std::span<const std::uint8_t>(chunk.data(), n));
    m_received += kept;
}

}  // namespace vorn
