/*
 * Matches answers to requests by position in the receive stream: FrameQueued stores where the
 * stream stood, and the Take methods refuse an answer that began earlier. FrameCut follows the
 * sequence of cut frames, so that a register value or identification can be judged by what comes
 * right behind it. It must have run for a frame before the Take methods or CutShortBefore are
 * asked about that frame, since they read the state it leaves. Both observer calls are passed on
 * to the next observer.
 */
#include "session/AnswerLedger.h"

#include <algorithm>
#include <utility>

namespace vorn {

void AnswerLedger::FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) {
    const RequestKind kind = KindOfCommand(code);
    const std::uint64_t from = m_serial.Received();
    switch (kind) {
        case RequestKind::RegisterRead:
        case RequestKind::RegisterWrite:
            // Reads and writes both begin with the address, low byte first.
            if (payload.size() >= 2) {
                if (m_registers.size() == MaxOwed) m_registers.pop_front();
                const auto address = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
                m_registers.push_back({kind, address, from});
            }
            break;
        case RequestKind::ParameterMemoryRead:
        case RequestKind::TableMemoryRead:
            // Not yet owed: `left` stays false until Handed sees the read's last byte go out, and
            // Handed then replaces `from` with the later position.
            m_memoryReads.push_back({kind, 0, from, m_serial.Queued(), false});
            break;
        case RequestKind::BlockWrite:
        case RequestKind::StoreConfiguration:
            m_transfers.push_back({kind, 0, from});
            break;
        case RequestKind::StartRequest:
            // Marks the end of the start request in the sent stream, which StartRequestLeaves
            // waits for. The resets below discard what an earlier connect learned about
            // identifications.
            m_startRequestEnd = m_serial.Queued();
            m_startRequestOut = false;
            m_identificationAwaited = false;
            m_connectTookIdentification = false;
            m_loaded = false;
            m_unaskedTaken = false;
            m_candidate.reset();
            m_confirmed.reset();
            break;
        case RequestKind::IdlePoll:
        case RequestKind::Other:
            break;
    }
    m_next.FrameQueued(code, payload);
}

void AnswerLedger::FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) {
    const std::uint64_t at = m_serial.LastCutAt();
    const bool whole = rsp::PayloadLength(code) > 0;
    // A value followed straight by the next frame's code was whole: its address may be read
    // again when a later value for it is cut short.
    if (m_lastTaken && whole && at == m_lastTaken->end) {
        std::erase(m_readAgain, m_lastTaken->address);
        m_lastTaken.reset();
    }
    if (m_candidate) {
        // The identification is confirmed when a whole frame begins exactly where it ended;
        // whatever else is cut next discards it.
        if (whole && at == m_candidate->end) m_confirmed = m_candidate->payload;
        m_candidate.reset();
    }
    // TakeIdentification is given a position and no bytes, so the payload is kept here for it.
    if (code == rsp::Identification && payload.size() == m_lastIdentification.size()) {
        std::copy(payload.begin(), payload.end(), m_lastIdentification.begin());
    }
    // Once shifted, m_beforeLastWhole speaks of the frame ahead of the one just cut, which is how
    // TakeIdentification uses it.
    m_beforeLastWhole = m_lastWhole;
    m_lastWhole = whole;
    m_next.FrameCut(code, payload);
}

std::optional<RequestKind> AnswerLedger::TakeRegisterValue(std::uint16_t address,
                                                           std::uint64_t at) {
    // Searching from the oldest settles repeated requests for one address in the order they were
    // queued, and passes over requests for other addresses that were never answered.
    const auto owed = std::find_if(m_registers.begin(), m_registers.end(), [&](const Owed& o) {
        return o.address == address && o.from <= at;
    });
    if (owed == m_registers.end()) return std::nullopt;
    const RequestKind kind = owed->kind;
    m_registers.erase(owed);
    // One byte for the code plus the payload: this is where the next frame's code belongs if no
    // byte was lost.
    m_lastTaken = Taken{address, at + 1 + rsp::RegisterValueLength};
    return kind;
}

std::optional<std::uint16_t> AnswerLedger::CutShortBefore(std::uint64_t at) {
    if (!m_lastTaken || at != m_lastTaken->end) return std::nullopt;
    const std::uint16_t address = m_lastTaken->address;
    m_lastTaken.reset();
    // An address already listed has had its extra read. FrameCut takes it off the list once a
    // value for it proves whole.
    if (std::find(m_readAgain.begin(), m_readAgain.end(), address) != m_readAgain.end()) {
        return std::nullopt;
    }
    m_readAgain.push_back(address);
    return address;
}

void AnswerLedger::Handed(std::uint64_t handedSoFar, std::uint64_t receivedSoFar) {
    for (Owed& read : m_memoryReads) {
        // A read ending at sent byte 30 is still waiting when 24 have been handed over; at 30 or
        // more it counts as gone.
        if (!read.left && read.sentEnd <= handedSoFar) {
            read.left = true;
            read.from = receivedSoFar;
        }
    }
}

std::optional<RequestKind> AnswerLedger::TakeMemoryBlock(std::uint64_t at) {
    // The front read alone is considered, so a later read cannot claim a block ahead of an older
    // one.
    if (m_memoryReads.empty() || !m_memoryReads.front().left || at < m_memoryReads.front().from) {
        return std::nullopt;
    }
    const RequestKind kind = m_memoryReads.front().kind;
    m_memoryReads.pop_front();
    return kind;
}

bool AnswerLedger::Owes(RequestKind kind) const {
    const auto ofKind = [kind](const Owed& o) { return o.kind == kind; };
    return std::any_of(m_registers.begin(), m_registers.end(), ofKind) ||
           std::any_of(m_memoryReads.begin(), m_memoryReads.end(), ofKind) ||
           std::any_of(m_transfers.begin(), m_transfers.end(), ofKind);
}

bool AnswerLedger::TakeProgressReport(std::uint64_t at, std::uint16_t count) {
    if (m_transfers.empty() || at < m_transfers.front().from) return false;
    // Reports before the final one leave the transfer owed, so more of them can follow.
    if (count == rsp::ProgressFinished) m_transfers.pop_front();
    return true;
}

void AnswerLedger::GiveUp(RequestKind kind) {
    for (std::deque<Owed>* owed : {&m_registers, &m_memoryReads, &m_transfers}) {
        const auto oldest = std::find_if(owed->begin(), owed->end(),
                                         [kind](const Owed& o) { return o.kind == kind; });
        // Returning after the first hit limits a call to one request; to clear a kind, the caller
        // repeats it while Owes is true.
        if (oldest != owed->end()) {
            owed->erase(oldest);
            return;
        }
    }
}

bool AnswerLedger::StartRequestLeaves(std::uint64_t handedSoFar, std::uint64_t receivedSoFar) {
    // m_startRequestOut begins as true, so this stays false until a start request has been queued.
    if (m_startRequestOut || handedSoFar < m_startRequestEnd) return false;
    m_startRequestOut = true;
    m_identificationAwaited = true;
    m_identificationFrom = receivedSoFar;
    return true;
}

bool AnswerLedger::TakeIdentification(std::uint64_t at) {
    if (!m_loaded) {
        // The wait is not ended by an answer, so a later identification is accepted too until the
        // parameter memory has loaded.
        if (!m_identificationAwaited || at < m_identificationFrom) return false;
        m_connectTookIdentification = true;
        return true;
    }
    // Held until the frame after it shows it was cut in step.
    if (!m_connectTookIdentification && !m_unaskedTaken && m_beforeLastWhole) {
        m_candidate = Candidate{m_lastIdentification, at + 1 + rsp::IdentificationLength};
    }
    // False even when the frame was just held as a candidate; TakeConfirmedIdentification hands it
    // out later.
    return false;
}

std::optional<AnswerLedger::IdentificationPayload> AnswerLedger::TakeConfirmedIdentification() {
    if (!m_confirmed || m_unaskedTaken || m_connectTookIdentification) return std::nullopt;
    m_unaskedTaken = true;
    return std::exchange(m_confirmed, std::nullopt);
}

// The start request's own flags are left alone; queueing the next start request resets them.
void AnswerLedger::Forget() {
    m_registers.clear();
    m_memoryReads.clear();
    m_transfers.clear();
    m_lastTaken.reset();
    m_readAgain.clear();
    m_candidate.reset();
    m_confirmed.reset();
}

}  // namespace vorn
