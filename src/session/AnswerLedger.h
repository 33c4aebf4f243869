#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "link/CdsSerial.h"
#include "link/FrameObserver.h"
#include "session/RequestKind.h"
#include "wire/Codes.h"

namespace vorn {

// The one ledger of what the unit still owes: every request queued, with its kind and where the
// receive stream stood when it was queued. The unit answers only what it was asked, in order, so
// an answer is taken only for a request owed it, begun after that request was queued, and goes to
// that request alone: a table memory is never taken for the parameter memory, nor a register value
// for an address nobody asked. Anything else is bytes out of step (a response that lost a byte
// puts the cut out of step, and a response code among the bytes behind it makes a frame of the
// bytes after it), whose contents would otherwise reach the model or a file.
//
// It sits between the transport and the frame log, so that every sender's frame is noted:
//   AnswerLedger ledger(serial, frameLog);
//   serial.SetFrameObserver(&ledger);
class AnswerLedger : public IFrameObserver {
  public:
    // A write the unit does not answer stays owed; past this many the oldest are forgotten.
    static constexpr std::size_t MaxOwed = 256;

    using IdentificationPayload = std::array<std::uint8_t, rsp::IdentificationLength>;

    AnswerLedger(const CdsSerial& serial, IFrameObserver& next) : m_serial(serial), m_next(next) {}

    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) override;
    void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) override;

    // Register values. The read or write a value for `address` begun at `at` answers, settled by
    // it; nothing when none is owed.
    std::optional<RequestKind> TakeRegisterValue(std::uint16_t address, std::uint64_t at);
    // A byte that is no response code was cut at `at`. In step, a frame is followed by the next
    // one's code; such a byte right behind a register value taken says that value lost a byte and
    // took the next frame's code as its last. Returns its address, to be read again, but only
    // once until a value for that address is taken in step, so stray bytes behind every answer
    // cost one read more, not one read per answer.
    std::optional<std::uint16_t> CutShortBefore(std::uint64_t at);
    std::size_t RegistersOwed() const { return m_registers.size(); }

    // Memory blocks: the kind of the oldest memory read owed, when the block began after it was
    // queued; that read is settled.
    std::optional<RequestKind> TakeMemoryBlock(std::uint64_t at);
    bool MemoryReadOwed() const { return !m_memoryReads.empty(); }
    bool Owes(RequestKind kind) const;

    // A slice was handed to the writer: memory reads queued behind other frames are owed from the
    // moment they leave, so a block that began before cannot be theirs.
    void Handed(std::uint64_t handedSoFar, std::uint64_t receivedSoFar);

    // Progress reports answer a block write or store configuration owed; the final one (0xFFFF)
    // settles the oldest.
    bool TakeProgressReport(std::uint64_t at, std::uint16_t count);

    // A wait given up after its timeout forgets the oldest request of that kind and nothing else:
    // the connect's parameter read stays owed when a table memory read times out.
    void GiveUp(RequestKind kind);

    // The connect's identification. Until the start request leaves, none is taken; true once, on
    // the first slice that hands it to the writer (`handedSoFar` sent-stream bytes), when the
    // receive stream stands at `receivedSoFar`. What came in before cannot answer the connect and
    // is dropped by the caller.
    bool StartRequestLeaves(std::uint64_t handedSoFar, std::uint64_t receivedSoFar);
    // Whether an identification begun at `at` is the connect's answer: one after the start
    // request left and before the parameter memory has loaded, the later over the earlier.
    bool TakeIdentification(std::uint64_t at);
    // The connect's parameter memory has loaded: from now on only an identification confirmed in
    // step is taken, and only when the connect took none.
    void ParameterMemoryLoaded() { m_loaded = true; }
    // After the load, when the connect took no identification: the first one cut in step (the
    // frame before it and the frame after it are both whole response frames), once. Bytes out of
    // step, a report's tail among them, cannot otherwise be told from an unasked identification.
    std::optional<IdentificationPayload> TakeConfirmedIdentification();

    // Nothing is owed any more: a new connect or a lost link.
    void Forget();

  private:
    struct Owed {
        RequestKind kind;
        std::uint16_t address;  // register requests only
        std::uint64_t from;
        // Memory reads: where the read ends in the sent stream, and whether it has been handed to
        // the writer; `from` is then where the receive stream stood at that moment.
        std::uint64_t sentEnd = 0;
        bool left = true;
    };
    struct Taken {
        std::uint16_t address;
        std::uint64_t end;  // where the frame after the value begins
    };
    struct Candidate {
        IdentificationPayload payload;
        std::uint64_t end;
    };

    const CdsSerial& m_serial;
    IFrameObserver& m_next;
    std::deque<Owed> m_registers;
    std::deque<Owed> m_memoryReads;
    std::deque<Owed> m_transfers;
    std::optional<Taken> m_lastTaken;
    // Addresses read again after a value cut short, not yet answered in step.
    std::vector<std::uint16_t> m_readAgain;

    bool m_startRequestOut = true;
    std::uint64_t m_startRequestEnd = 0;
    std::uint64_t m_identificationFrom = 0;
    bool m_identificationAwaited = false;
    bool m_connectTookIdentification = false;
    bool m_loaded = false;
    bool m_unaskedTaken = false;
    // Whether the frame cut before the last one, and the last one, had a response code.
    bool m_beforeLastWhole = false;
    bool m_lastWhole = false;
    std::optional<Candidate> m_candidate;
    std::optional<IdentificationPayload> m_confirmed;
    std::array<std::uint8_t, rsp::IdentificationLength> m_lastIdentification{};
};

}  // namespace vorn
