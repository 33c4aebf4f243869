#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Operation.h"
#include "cli/UnitContext.h"
#include "config/ChannelModel.h"
#include "link/CdsSerial.h"
#include "protocol/FrameLog.h"
#include "protocol/PollCycle.h"
#include "seams/IFiles.h"
#include "seams/IPort.h"
#include "session/Session.h"
#include "session/TransferTimeout.h"
#include "wire/Codes.h"

namespace vorn::cli {

// One unit of a run: its port with the window's transport (the transmit ring paced out a slice
// at a time through the port's paced writer, the receive ring cut into frames), its model, and
// the operation that runs on it. Start opens the port and connects as the window does (start
// request, unit identity, and the parameter memory when the operation needs the configuration);
// every Tick paces the next slice out, cuts every complete frame, keeps the model up to date
// from it (identification, register values, position reports, the image) and hands it on, and
// ends the unit when its wait runs out: when the unit stays silent for --timeout once everything
// queued has gone out. Time is the caller's clock, so tests tick by hand.
//
// With --frame-log the session keeps a frame log of its transport, on `frameClock` (the steady
// clock when none is given): the program taps the port's paced writes and the file into it.
class UnitSession final : public UnitContext {
  public:
    struct ProgressState {
        std::string phase;
        int done = 0;
        int total = 0;  // 0: no figures, only the phase
    };

    // How long a register value waits on a quiet line before it counts as whole.
    static constexpr std::chrono::milliseconds HoldQuiet{30};

    UnitSession(std::string device, IPort& port, IFiles& files, const CliOptions& options,
                std::unique_ptr<Operation> operation, FrameLog::Now frameClock = {});
    ~UnitSession() override;
    UnitSession(const UnitSession&) = delete;
    UnitSession& operator=(const UnitSession&) = delete;

    void Start(Clock::time_point now);
    void Tick(Clock::time_point now);
    void Interrupt();

    // The result is known and the port closed: a frame half written at the end went out whole.
    bool Finished() const { return m_result.has_value() && !m_draining; }
    // The result is known; the port may still be finishing a frame.
    bool Ended() const { return m_result.has_value(); }
    const std::optional<UnitResult>& Result() const { return m_result; }
    // What the operation said since the last call, in order.
    std::vector<UnitEvent> TakeEvents();
    // The question the unit waits on; never with --yes, which answers Yes on the next tick.
    const std::optional<std::string>& PendingQuestion() const { return m_question; }
    void Answer(bool yes);
    std::optional<ProgressState> Progress() const;
    // Every frame sent and received, with --frame-log; null without it.
    FrameLog* Frames() { return m_frames.get(); }

    // UnitContext.
    const std::string& Device() const override { return m_device; }
    const CliOptions& Options() const override { return m_options; }
    ChannelModel& Model() override { return m_model; }
    IFiles& Files() override { return m_files; }
    Clock::time_point Now() const override { return m_now; }
    bool Identified() const override { return m_identified; }
    RequestKind LastAsked() const override { return m_lastAsked; }
    bool Queue(std::uint8_t code, std::span<const std::uint8_t> payload) override;
    int TransmitRoom() const override { return m_serial.TransmitRing().Room(); }
    bool LineIdle() const override;
    void Await(TransferTimeout::Awaited awaited, ExitCode code, std::string message) override;
    void StopWaiting() override { m_wait.Stop(); }
    ProgressStep FollowProgress(TransferKind kind, std::uint8_t code,
                                std::span<const std::uint8_t> payload) override;
    void ShowProgress(std::string phase, int total) override;
    void Emit(UnitEvent event) override { m_events.push_back(std::move(event)); }
    void Ask(std::string question) override;
    void Finish(UnitResult result) override;

  private:
    enum class Stage { Connecting, Operating, Done };
    // The frame log when there is one; the session's ledger tells it of every frame.
    struct FrameTap : IFrameObserver {
        IFrameObserver* log = nullptr;
        void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) override {
            if (log != nullptr) log->FrameQueued(code, payload);
        }
        void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) override {
            if (log != nullptr) log->FrameCut(code, payload);
        }
    };
    void Dispatch(const vorn::Answer& answer);
    // A frame the ledger took, applied to the model and handed to the operation.
    void Apply(const vorn::Answer& answer);
    void ReleaseHeld();
    void BeginOperation();

    std::string m_device;
    IPort& m_port;
    IFiles& m_files;
    const CliOptions& m_options;
    std::unique_ptr<Operation> m_operation;
    // Before the transport that tells it of the frames, so it outlives it.
    std::unique_ptr<FrameLog> m_frames;
    FrameTap m_tap;
    // The transport and the ledger of owed answers, as under the window.
    Session m_session;
    CdsSerial& m_serial = m_session.Serial();
    ChannelModel m_model;
    Clock::time_point m_now{};

    Stage m_stage = Stage::Connecting;
    bool m_hasIdentity = false;
    bool m_hasImage = false;
    bool m_identified = false;
    // A register value taken, held until what follows shows it whole: the next frame's code right
    // behind it, or nothing more on a quiet line. One that lost its last byte took the next
    // frame's code as it; the window shows it for a round trip and reads it again, but vorn-cli
    // reports the first value it takes, so it waits and takes the value read again instead.
    struct HeldValue {
        std::array<std::uint8_t, rsp::RegisterValueLength> payload{};
        RegisterValue value{};
        RequestKind asked = RequestKind::Other;
        Clock::time_point since{};
    };
    std::optional<HeldValue> m_held;
    RequestKind m_lastAsked = RequestKind::Other;
    // After the end, the rest of a frame already begun goes out before the port closes, for at
    // most DrainLimit.
    static constexpr std::chrono::milliseconds DrainLimit{1000};
    bool m_draining = false;
    Clock::time_point m_drainUntil{};
    void EndDrain();
    // Nothing queued is waiting or going out (a connect still waiting for its quiet line aside).
    bool SerialIdle() const;
    bool m_lineError = false;
    bool m_deviceGone = false;
    bool m_heard = false;  // bytes came from the unit since the last tick

    TransferTimeout m_wait;
    ExitCode m_waitCode = ExitCode::NoAnswer;
    std::string m_waitMessage;

    std::optional<std::string> m_question;
    bool m_yesDue = false;
    std::optional<ProgressState> m_progress;
    int m_sent = 0;      // bytes paced out since the progress began
    int m_reported = 0;  // the unit's last progress count
    std::vector<UnitEvent> m_events;
    std::optional<UnitResult> m_result;
};

}  // namespace vorn::cli
