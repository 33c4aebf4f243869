#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "link/CdsSerial.h"
#include "link/FrameObserver.h"
#include "protocol/Frames.h"
#include "protocol/PollCycle.h"
#include "seams/IPort.h"
#include "session/AnswerLedger.h"
#include "session/QuietLine.h"
#include "session/RequestKind.h"
#include "session/TransferState.h"
#include "wire/Codes.h"

namespace vorn {

// What a frame cut from the unit's bytes turned out to be, once the ledger has said which
// request, if any, it answers.
struct Answer {
    enum class What {
        Nothing,               // no whole frame yet, or a frame the tool does nothing with
        PositionReport,        // always taken: it re-arms the watchdog
        Identification,        // the connect's answer, or an unasked one confirmed in step
        RegisterValue,         // for a read or write owed; `asked` says which
        ParameterMemoryBlock,  // the block a parameter memory read was owed
        TableMemoryBlock,      // the block a table memory read was owed
        ProgressReport,        // for a block write or store configuration owed
        CutShort,              // a byte that is no code right behind a value taken: read it again
        OutOfStep,             // a frame nothing asked for: dropped
    };
    What what = What::Nothing;
    bool cut = false;  // a frame, or a byte that is no code, was cut
    std::uint8_t code = 0;
    std::span<const std::uint8_t> payload;
    RegisterValue registerValue{};
    RequestKind asked = RequestKind::Other;
    std::uint16_t progressCount = 0;
    std::uint16_t readAgain = 0;  // CutShort: the address to read again
};

// One unit session, the same under the window and vorn-cli: the transport, the poll cycle's link
// state, the ledger of owed answers and the connect. A face opens the port, tells the session,
// and on each of its ticks lets it queue the connect once the line is quiet, paces slices out,
// and cuts frames, each handed back as an Answer already judged by the ledger. No face decodes a
// frame by a flag of its own.
class Session {
  public:
    using Clock = std::chrono::steady_clock;

    Session(IPort& port, IFrameObserver& frameLog);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    CdsSerial& Serial() { return m_serial; }
    const CdsSerial& Serial() const { return m_serial; }
    PollCycle& Cycle() { return m_cycle; }
    const PollCycle& Cycle() const { return m_cycle; }
    AnswerLedger& Ledger() { return m_ledger; }

    // The port was just opened at `now`: a unit is taken to be there, the watchdog grants the
    // load its ticks, what came in before belongs to the last connect and nothing is owed. The
    // connect's frames (the start request, the unit identity read and, when asked, the parameter
    // memory read) wait for a quiet line.
    void Opened(Clock::time_point now, bool readParameterMemory);
    // Frames are cut and slices counted: a unit is taken to be there on an open port.
    bool Live() const { return m_cycle.CutsFrames(m_serial.IsOpen()); }
    bool ConnectWaiting() const { return m_quiet.Waiting(); }
    // The connect still waiting for its quiet line is off: its frames never go out.
    void CancelConnect() { m_quiet.Cancel(); }
    // On every tick before its slices: true on the tick the connect's frames are queued.
    bool QueueConnectWhenQuiet(Clock::time_point now);
    // The poll timer's extra slice, and the idle poll when it found the line idle and no transfer
    // runs.
    void PollSlice(bool transferRunning);
    // On every tick after its slices: what came in before the start request left is dropped.
    void AfterSlices();
    // The watchdog at the end of a tick; true when the link was lost on it (LinkLost done).
    bool CountDown(const TransferState& transfer, bool sliceWasGoingOut);

    // Cuts one frame, if a whole one waits, and says what it answers. The payload stays valid
    // until the next cut.
    Answer CutFrame();
    // An identification the unit sent unasked after the load, confirmed in step, once.
    std::optional<AnswerLedger::IdentificationPayload> TakeUnaskedIdentification() {
        return m_ledger.TakeConfirmedIdentification();
    }

    // A memory read (parameter or table memory) is owed, or the connect that will ask for the
    // parameter memory still waits for its quiet line. No command starts another one meanwhile.
    bool MemoryReadOwed() const;
    // Whether a command may start a transfer: a unit there, no transfer (`busy`) and no memory
    // read under way. The window's and vorn-cli's downloads ask the same.
    bool CanStartTransfer(bool busy) const {
        return m_cycle.Connected() && !busy && !MemoryReadOwed();
    }
    // Queues a memory read of that kind; refused while one is owed or without room.
    bool QueueMemoryRead(RequestKind kind);
    // A wait given up: the oldest request of that kind is owed nothing any more.
    void GiveUp(RequestKind kind) { m_ledger.GiveUp(kind); }
    // A transfer ended without its final report: its block writes and store are owed nothing.
    void GiveUpTransfer();

    // The link is gone: the port is closed, no unit is taken to be there, the unsent rest and
    // what came in uncut are dropped (by the next connect the unit may have been reset, and a
    // frame cut short would take that connect's answers for its own), nothing is owed, and a
    // connect still waiting is off.
    void LinkLost();

  private:
    CdsSerial m_serial;
    AnswerLedger m_ledger;
    PollCycle m_cycle;
    QuietLine m_quiet;
    bool m_readParameterMemory = false;
    std::array<std::uint8_t, rsp::MaxPayload> m_response{};
};

}  // namespace vorn
