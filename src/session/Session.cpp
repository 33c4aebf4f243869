/*
 * Ties the transport, answer ledger, poll cycle and quiet line into one connection. Opened clears
 * the old state and starts the wait for quiet, QueueConnectWhenQuiet then queues the connect's
 * frames, and AfterSlices tells the ledger how far sending has come. CutFrame takes a frame from
 * the transport and lets the ledger decide whether it answers a request. The ledger's positions
 * come from the transport's stream counters, so AfterSlices has to follow the slices of each tick
 * or requests would not be seen as sent.
 */
#include "session/Session.h"

namespace vorn {

Session::Session(IPort& port, IFrameObserver& frameLog)
    : m_serial(port), m_ledger(m_serial, frameLog) {
    // The ledger takes the observer's place and forwards to the frame log, so queued and cut
    // frames reach both.
    m_serial.SetFrameObserver(&m_ledger);
}

void Session::Opened(Clock::time_point now, bool readParameterMemory) {
    // A new connection starts with nothing queued: a read asked for while the link was down, or
    // the tail of a frame a lost link cut in half, would reach the unit ahead of the connect.
    // Connect on a live link keeps the rest of a frame under way: cut in half, the unit would
    // take the connect's first bytes for its tail.
    if (m_cycle.Connected()) {
        m_serial.DropFramesNotBegun();
    } else {
        m_serial.DropQueued();
    }
    m_cycle.SetConnected(true);
    m_cycle.ArmAfterOpen();
    m_serial.DropReceived();
    // Requests noted for the last connect must go, or their entries could claim answers meant for
    // the new one.
    m_ledger.Forget();
    m_readParameterMemory = readParameterMemory;
    // The silence is counted from this moment and this stream position; the connect's frames are
    // not queued yet.
    m_quiet.Opened(now, m_serial.Received());
}

bool Session::QueueConnectWhenQuiet(Clock::time_point now) {
    // Ready gives true once per Opened, so the frames below are not queued a second time on later
    // ticks.
    if (!m_quiet.Ready(now, m_serial.Received())) return false;
    // Whatever came in while the line fell quiet is no answer to this connect.
    m_serial.DropReceived();
    m_serial.QueueCommand(cmd::StartRequest, nullptr, 0);
    m_serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(addr::UnitIdentity));
    if (m_readParameterMemory) m_serial.QueueCommand(cmd::ReadParameterMemory, nullptr, 0);
    return true;
}

void Session::PollSlice(bool transferRunning) {
    const int taken = m_serial.SendSlice();
    // The decision uses both what this slice took and what is still in the ring after it, so the
    // slice has to be sent first.
    if (PollCycle::WantsIdlePoll(PollCycle::PollTimer, taken, m_serial.TransmitRing().Count(),
                                 transferRunning)) {
        m_serial.QueueCommand(cmd::IdlePoll, nullptr, 0);
    }
}

bool Session::CountDown(const TransferState& transfer, bool sliceWasGoingOut) {
    if (!m_cycle.CountDown(transfer.busy, transfer.tableMemorySaveMode, transfer.transferRunning,
                           sliceWasGoingOut)) {
        return false;
    }
    // Cleanup is done before returning, so the caller learns of the loss with the session already
    // reset.
    LinkLost();
    return true;
}

void Session::AfterSlices() {
    // The sent and received positions are read before the drop below, so the ledger records where
    // the stream stood when the slices had gone out.
    m_ledger.Handed(m_serial.Handed(), m_serial.Received());
    // True on one call per start request, so later bytes, the connect's answers among them, are
    // not dropped here.
    if (m_ledger.StartRequestLeaves(m_serial.Handed(), m_serial.Received())) {
        m_serial.DropReceived();
    }
}

Answer Session::CutFrame() {
    Answer answer;
    if (!m_serial.CutFrame(answer.code, m_response)) return answer;
    answer.cut = true;
    // The ledger compares this start position with those it stored; the length of the frame plays
    // no part in whether it is owed.
    const std::uint64_t at = m_serial.LastCutAt();
    const int length = rsp::PayloadLength(answer.code);
    // The span points into m_response, which the next cut overwrites; a caller that keeps the
    // bytes longer must copy them.
    answer.payload =
        std::span<const std::uint8_t>(m_response.data(), static_cast<std::size_t>(length));
    switch (answer.code) {
        case rsp::PositionReport:
            answer.what = Answer::What::PositionReport;
            break;
        case rsp::MemoryBlock: {
            const std::optional<RequestKind> kind = m_ledger.TakeMemoryBlock(at);
            if (!kind) {
                // A block nobody is owed keeps its payload in the answer, but `asked` stays Other.
                answer.what = Answer::What::OutOfStep;
            } else {
                answer.asked = *kind;
                answer.what = *kind == RequestKind::TableMemoryRead
                                  ? Answer::What::TableMemoryBlock
                                  : Answer::What::ParameterMemoryBlock;
            }
            break;
        }
        case rsp::ProgressReport:
            // The count is parsed before the ledger is asked, because the ledger needs it to see
            // the final report. It is therefore filled in for a refused report too.
            answer.progressCount =
                ParseProgressCount(answer.payload.first<rsp::ProgressReportLength>());
            answer.what = m_ledger.TakeProgressReport(at, answer.progressCount)
                              ? Answer::What::ProgressReport
                              : Answer::What::OutOfStep;
            break;
        case rsp::RegisterValue: {
            answer.registerValue =
                ParseRegisterValue(answer.payload.first<rsp::RegisterValueLength>());
            // The address inside the value picks the request, so parsing comes first here as well.
            const std::optional<RequestKind> kind =
                m_ledger.TakeRegisterValue(answer.registerValue.address, at);
            answer.what = kind ? Answer::What::RegisterValue : Answer::What::OutOfStep;
            if (kind) answer.asked = *kind;
            break;
        }
        case rsp::Identification:
            // After the load this reports OutOfStep even for an identification the ledger is
            // holding; that one comes out through TakeUnaskedIdentification once the next frame
            // confirms it.
            answer.what = m_ledger.TakeIdentification(at) ? Answer::What::Identification
                                                          : Answer::What::OutOfStep;
            break;
        default:
            // Length zero means the byte is no response code. If it stands right behind a register
            // value just taken, the ledger names the address to read again; otherwise the answer
            // stays Nothing, with `cut` still true.
            if (length == 0) {
                if (const std::optional<std::uint16_t> address = m_ledger.CutShortBefore(at)) {
                    answer.what = Answer::What::CutShort;
                    answer.readAgain = *address;
                }
            }
            break;
    }
    return answer;
}

bool Session::MemoryReadOwed() const {
    // A connect waiting for quiet has queued nothing yet, so the ledger alone would miss the
    // parameter read it is about to make.
    return m_ledger.MemoryReadOwed() || (m_quiet.Waiting() && m_readParameterMemory);
}

bool Session::QueueMemoryRead(RequestKind kind) {
    // Kinds other than the two memory reads are refused, so the choice of code below has two cases
    // to tell apart.
    if (!IsMemoryRead(kind) || MemoryReadOwed()) return false;
    const std::uint8_t code =
        kind == RequestKind::TableMemoryRead ? cmd::ReadTableMemory : cmd::ReadParameterMemory;
    return m_serial.QueueCommand(code, nullptr, 0);
}

// GiveUp removes one request per call, so each loop runs until none of its kind is left; register
// and memory reads stay owed.
void Session::GiveUpTransfer() {
    while (m_ledger.Owes(RequestKind::BlockWrite)) m_ledger.GiveUp(RequestKind::BlockWrite);
    while (m_ledger.Owes(RequestKind::StoreConfiguration)) {
        m_ledger.GiveUp(RequestKind::StoreConfiguration);
    }
}

// Runs from CountDown when the watchdog gives up, and can be called directly; a port already
// closed is not closed again.
void Session::LinkLost() {
    if (m_serial.IsOpen()) m_serial.Close();
    m_cycle.SetConnected(false);
    m_serial.DropUnsent();
    // Unlike Opened on a live link, the rest of a half-sent frame goes too, since this link will
    // not carry it.
    m_serial.DropQueued();
    m_serial.DropReceived();
    m_ledger.Forget();
    m_quiet.Cancel();
}

}  // namespace vorn
