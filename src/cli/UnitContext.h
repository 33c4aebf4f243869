#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/UnitReport.h"
#include "config/ChannelModel.h"
#include "seams/IFiles.h"
#include "session/RequestKind.h"
#include "session/TransferDecisions.h"
#include "session/TransferTimeout.h"

namespace vorn::cli {

// What a unit's session offers the operation that runs on it: the line, the model the unit's
// answers keep, the files, the one wait for an answer, and the ways to speak and to end.
class UnitContext {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~UnitContext() = default;

    virtual const std::string& Device() const = 0;
    virtual const CliOptions& Options() const = 0;
    virtual ChannelModel& Model() = 0;
    virtual IFiles& Files() = 0;
    virtual Clock::time_point Now() const = 0;
    // Whether the unit sent its identification (the IP version) since the port was opened.
    virtual bool Identified() const = 0;
    // Which request the frame being handed to the operation answers, as the session's ledger
    // decided (a register value: the read's or the write's).
    virtual RequestKind LastAsked() const = 0;

    // Queues a frame whole or not at all, as the window does; false when the transmit queue
    // has no room for it.
    virtual bool Queue(std::uint8_t code, std::span<const std::uint8_t> payload) = 0;
    virtual int TransmitRoom() const = 0;
    // Nothing queued is still waiting or going out.
    virtual bool LineIdle() const = 0;

    // The one wait of the unit: `awaited` is what the frames just queued ask for. Once the line
    // is idle the answer has --timeout; when it does not come the unit ends with `code` and
    // `message`. A new wait replaces the last one.
    virtual void Await(TransferTimeout::Awaited awaited, ExitCode code, std::string message) = 0;
    virtual void StopWaiting() = 0;
    // A frame in a transfer of this kind: for a progress report (172), what it leads to (a
    // count also starts the wait again and moves the progress); Nothing for any other frame.
    virtual ProgressStep FollowProgress(TransferKind kind, std::uint8_t code,
                                        std::span<const std::uint8_t> payload) = 0;

    // Progress for the terminal: what goes on, and how many bytes it takes (the bytes paced out
    // and the unit's own counts move it).
    virtual void ShowProgress(std::string phase, int total) = 0;

    virtual void Emit(UnitEvent event) = 0;
    // The question before a step that changes the unit; the answer comes to OnAnswer. Asked only
    // without --yes (with it the answer is Yes at once).
    virtual void Ask(std::string question) = 0;
    // The end of the unit's operation; the port is closed.
    virtual void Finish(UnitResult result) = 0;
};

}  // namespace vorn::cli
