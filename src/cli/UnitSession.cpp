#include "cli/UnitSession.h"

#include <algorithm>
#include <utility>

#include "protocol/Frames.h"
#include "protocol/ImageDecoder.h"
#include "protocol/RegisterCodec.h"

namespace vorn::cli {

UnitSession::UnitSession(std::string device, IPort& port, IFiles& files, const CliOptions& options,
                         std::unique_ptr<Operation> operation, FrameLog::Now frameClock)
    : m_device(std::move(device)),
      m_port(port),
      m_files(files),
      m_options(options),
      m_operation(std::move(operation)),
      m_session(port, m_tap),
      m_wait(options.timeout) {
    if (options.frameLogFile) {
        if (!frameClock) frameClock = [] { return std::chrono::steady_clock::now(); };
        m_frames = std::make_unique<FrameLog>(std::move(frameClock));
        m_tap.log = m_frames.get();
    }
    m_port.setEventHandler([this](unsigned eventBits) {
        // A hang-up (a pulled cable) shows as a line error; the wait that then runs out says so.
        if ((eventBits & IPort::LineError) != 0) m_lineError = true;
        if ((eventBits & IPort::DeviceGone) != 0) m_deviceGone = true;
        const int before = m_serial.ReceiveRing().Count();
        m_serial.OnComEvent(eventBits);
        if (m_serial.ReceiveRing().Count() != before) m_heard = true;
    });
}

UnitSession::~UnitSession() {
    // The handler captures this, and the port is only referenced here, so it must not keep a
    // handler into a destroyed session.
    m_port.setEventHandler({});
}

void UnitSession::Start(Clock::time_point now) {
    m_now = now;
    if (!m_serial.Open(m_device)) {
        Finish({ExitCode::NoDevice, m_serial.LastOpenFailure()});
        return;
    }
    // Modem-line calls fail on pseudo-terminals; their results are ignored, as the window's.
    m_serial.SetLine(19200, 8, 'N', 1);
    m_serial.SetHandshakingOff();
    // The start request, the unit identity and the parameter memory go out once the line is quiet.
    const bool configuration = m_operation->NeedsConfiguration();
    m_session.Opened(now, configuration);
    ShowProgress(configuration ? "reading the configuration" : "connecting", 0);
    Await(TransferTimeout::Awaited::Answer, ExitCode::NoAnswer,
          configuration ? "No answer from the unit (its unit identity and parameter memory)"
                        : "No answer from the unit (its unit identity)");
}

void UnitSession::Tick(Clock::time_point now) {
    m_now = now;
    if (m_draining) {
        m_serial.SendSlice();
        if (SerialIdle() || now >= m_drainUntil || m_deviceGone) EndDrain();
        return;
    }
    if (Ended()) return;
    // A pulled cable ends the unit at once: nothing queued could reach it, and waiting for the
    // rest of a block to be paced out to a dead port only delays the news.
    if (m_deviceGone) {
        const bool waiting = m_wait.Waiting() != TransferTimeout::Awaited::Nothing;
        Finish({waiting ? m_waitCode : ExitCode::NoAnswer,
                (waiting ? m_waitMessage : std::string("The unit's port went away")) +
                    " (its device went away: a pulled cable?)"});
        return;
    }
    m_session.QueueConnectWhenQuiet(now);
    m_sent += m_serial.SendSlice();
    m_session.AfterSlices();
    while (!Ended()) {
        const vorn::Answer answer = m_session.CutFrame();
        if (!answer.cut) break;
        Dispatch(answer);
    }
    if (m_held && m_serial.ReceiveRing().Count() == 0 && now - m_held->since >= HoldQuiet) {
        ReleaseHeld();
    }
    if (Ended()) return;
    // Every byte from the unit is a sign of life: a wait runs out only on silence, so a memory
    // block that takes a second to arrive is not cut short by a shorter --timeout.
    if (m_heard) {
        m_heard = false;
        m_wait.ProgressReported(now);
    }
    if (m_yesDue) {
        m_yesDue = false;
        m_operation->OnAnswer(*this, true);
        if (Ended()) return;
    }
    if (m_wait.Overdue(now, LineIdle()) != TransferTimeout::Awaited::Nothing) {
        std::string message = m_waitMessage;
        if (m_lineError) message += " (the port reported a line error: a pulled cable?)";
        Finish({m_waitCode, std::move(message)});
        return;
    }
    if (m_stage == Stage::Operating && !m_question) m_operation->OnTick(*this);
}

void UnitSession::Dispatch(const vorn::Answer& answer) {
    if (m_held) {
        // A byte that is no code right behind it: it lost its last byte and is read again.
        if (answer.what == vorn::Answer::What::CutShort) {
            m_held.reset();
        } else {
            ReleaseHeld();
            if (Ended()) return;
        }
    }
    if (answer.what == vorn::Answer::What::RegisterValue) {
        HeldValue held;
        std::copy(answer.payload.begin(), answer.payload.end(), held.payload.begin());
        held.value = answer.registerValue;
        held.asked = answer.asked;
        held.since = m_now;
        m_held = held;
        return;
    }
    Apply(answer);
}

void UnitSession::ReleaseHeld() {
    const HeldValue held = *m_held;
    m_held.reset();
    vorn::Answer answer;
    answer.what = vorn::Answer::What::RegisterValue;
    answer.cut = true;
    answer.code = rsp::RegisterValue;
    answer.payload = held.payload;
    answer.registerValue = held.value;
    answer.asked = held.asked;
    Apply(answer);
}

void UnitSession::Apply(const vorn::Answer& answer) {
    switch (answer.what) {
        case vorn::Answer::What::Identification:
            PollCycle::ApplyIdentification(m_model,
                                           answer.payload.first<rsp::IdentificationLength>());
            m_identified = true;
            break;
        case vorn::Answer::What::RegisterValue:
            ApplyRegisterValue(m_model, answer.registerValue);
            if (answer.registerValue.address == addr::UnitIdentity) m_hasIdentity = true;
            break;
        case vorn::Answer::What::PositionReport:
            m_session.Cycle().ApplyPositionReport(
                m_model, answer.payload.first<rsp::PositionReportLength>());
            break;
        case vorn::Answer::What::ParameterMemoryBlock:
            if (m_stage == Stage::Connecting && !m_hasImage) {
                DecodeParameterImage(m_model, answer.payload.first<ParameterBlockSize>());
                m_hasImage = true;
            }
            break;
        case vorn::Answer::What::TableMemoryBlock:
        case vorn::Answer::What::ProgressReport:
            break;
        case vorn::Answer::What::CutShort:
            // The unit's own answer replaces the value cut short; not while a transfer's frames
            // are what the unit works through.
            if (!m_session.Ledger().Owes(RequestKind::BlockWrite) &&
                !m_session.Ledger().Owes(RequestKind::StoreConfiguration)) {
                m_serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(answer.readAgain));
            }
            return;
        case vorn::Answer::What::OutOfStep:
        case vorn::Answer::What::Nothing:
            return;
    }
    if (const auto unasked = m_session.TakeUnaskedIdentification()) {
        PollCycle::ApplyIdentification(m_model, *unasked);
        m_identified = true;
    }
    if (m_stage == Stage::Connecting) {
        if (m_hasIdentity && (m_hasImage || !m_operation->NeedsConfiguration())) BeginOperation();
        return;
    }
    m_lastAsked = answer.asked;
    if (m_stage == Stage::Operating) m_operation->OnFrame(*this, answer.code, answer.payload);
}

void UnitSession::BeginOperation() {
    m_stage = Stage::Operating;
    // From now on an identification is taken only unasked and in step.
    m_session.Ledger().ParameterMemoryLoaded();
    m_wait.Stop();
    m_progress.reset();
    m_operation->Begin(*this);
}

void UnitSession::Interrupt() {
    if (Ended()) return;
    if (m_stage == Stage::Operating) {
        m_operation->OnInterrupt(*this);
    } else {
        Finish({ExitCode::Interrupted, "Interrupted"});
    }
}

std::vector<UnitEvent> UnitSession::TakeEvents() {
    return std::exchange(m_events, {});
}

void UnitSession::Answer(bool yes) {
    if (!m_question) return;
    // Cleared first, so that a follow-up question asked from OnAnswer is not wiped.
    m_question.reset();
    m_operation->OnAnswer(*this, yes);
}

std::optional<UnitSession::ProgressState> UnitSession::Progress() const {
    if (Ended() || !m_progress) return std::nullopt;
    ProgressState state = *m_progress;
    state.done = std::min(std::max(m_sent, m_reported), state.total);
    return state;
}

bool UnitSession::Queue(std::uint8_t code, std::span<const std::uint8_t> payload) {
    // No second memory read while one is owed, as under the window.
    const RequestKind kind = KindOfCommand(code);
    if (IsMemoryRead(kind)) return m_session.QueueMemoryRead(kind);
    return m_serial.QueueCommand(code, payload);
}

bool UnitSession::SerialIdle() const {
    return m_serial.TransmitRing().Count() == 0 && !m_serial.SliceGoingOut();
}

bool UnitSession::LineIdle() const {
    return !m_session.ConnectWaiting() && m_serial.TransmitRing().Count() == 0 &&
           !m_serial.SliceGoingOut();
}

void UnitSession::Await(TransferTimeout::Awaited awaited, ExitCode code, std::string message) {
    switch (awaited) {
        case TransferTimeout::Awaited::ProgressReports:
            m_wait.AwaitProgress();
            break;
        case TransferTimeout::Awaited::TableMemoryBlock:
            m_wait.AwaitTableMemory();
            break;
        case TransferTimeout::Awaited::Answer:
            m_wait.AwaitAnswer();
            break;
        case TransferTimeout::Awaited::Nothing:
            m_wait.Stop();
            break;
    }
    m_waitCode = code;
    m_waitMessage = std::move(message);
}

ProgressStep UnitSession::FollowProgress(TransferKind kind, std::uint8_t code,
                                         std::span<const std::uint8_t> payload) {
    // A report while nothing of this operation is in flight belongs to nothing.
    if (code != rsp::ProgressReport || kind == TransferKind::None) return ProgressStep::Nothing;
    const std::uint16_t count = ParseProgressCount(payload.first<rsp::ProgressReportLength>());
    const ProgressStep step = DecideProgressReport(kind, count);
    if (step == ProgressStep::ShowCount) {
        // Uses the time of the current tick, the same clock value that Tick passes to Overdue.
        m_wait.ProgressReported(m_now);
        m_reported = count;
    }
    return step;
}

void UnitSession::ShowProgress(std::string phase, int total) {
    m_progress = ProgressState{std::move(phase), 0, total};
    m_sent = 0;
    m_reported = 0;
}

void UnitSession::Ask(std::string question) {
    if (m_options.yes) {
        // The answer is left to Tick, so the operation's call that asked returns before OnAnswer
        // runs.
        m_yesDue = true;
        return;
    }
    m_question = std::move(question);
}

void UnitSession::Finish(UnitResult result) {
    if (m_result) return;
    m_stage = Stage::Done;
    m_result = std::move(result);
    m_wait.Stop();
    m_question.reset();
    m_yesDue = false;
    // Nothing more of this run goes to the unit after its end, but a frame already begun is
    // finished: cut in half, it would take the next run's first bytes for its tail.
    m_session.CancelConnect();
    m_serial.DropFramesNotBegun();
    if (m_serial.IsOpen() && !m_deviceGone && !SerialIdle()) {
        m_draining = true;
        m_drainUntil = m_now + DrainLimit;
        return;
    }
    EndDrain();
}

void UnitSession::EndDrain() {
    m_draining = false;
    m_serial.DropUnsent();
    if (m_serial.IsOpen()) m_serial.Close();
}

}  // namespace vorn::cli
