#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/OutputFormat.h"
#include "cli/UnitSession.h"
#include "protocol/FrameLog.h"
#include "seams/IFiles.h"
#include "seams/IPort.h"

namespace vorn::cli {

// One run of vorn-cli: the same operation on every unit of the command line at once, a port and
// a session each, all turned by the caller's ticks on the one thread. Collects the lines to
// print (each unit's events as they come, and its result line when it ends), the questions the
// units wait on, one at a time, and the progress line; the exit code combines the units'.
class CliRun {
  public:
    using Clock = std::chrono::steady_clock;
    using PortFactory = std::function<std::unique_ptr<IPort>()>;

    // frameClock: the frame logs' clock with --frame-log, the steady clock when none is given.
    CliRun(CliOptions options, IFiles& files, const PortFactory& makePort,
           const FrameLog::Now& frameClock = {});
    CliRun(const CliRun&) = delete;
    CliRun& operator=(const CliRun&) = delete;

    void Start(Clock::time_point now);
    void Tick(Clock::time_point now);
    // SIGINT or SIGTERM: every unit ends now (watch-counts as its normal end).
    void Interrupt();

    // The lines for stdout since the last call.
    std::vector<std::string> TakeOutput();
    // The lines for stderr as well since the last call: in text, each failed unit's result line,
    // which a reader of stdout alone (a file, a pipe) would not see. JSON stays on stdout, for
    // the program that reads it.
    std::vector<std::string> TakeErrorOutput();
    // The question of the first unit (in command line order) that waits on one, as the tool
    // gives it, and that unit's device; nothing while none waits.
    struct AskedQuestion {
        std::string device;
        std::string text;
    };
    std::optional<AskedQuestion> Question() const;
    void Answer(bool yes);
    // What every unit still at work is doing, for a terminal's progress line; empty when none.
    std::string ProgressLine() const;

    bool Finished() const;
    ExitCode Exit() const;
    const CliOptions& Options() const { return m_options; }

    // The units in command line order: how many, and each one's frame log (null without
    // --frame-log) and the file it goes to ("{unit}" replaced).
    std::size_t Units() const { return m_sessions.size(); }
    FrameLog* Frames(std::size_t unit) { return m_sessions[unit]->Frames(); }
    std::optional<std::string> FrameLogFile(std::size_t unit) const;

  private:
    void Collect();
    UnitSession* Asking() const;

    CliOptions m_options;
    OutputFormat m_format;
    // The ports outlive the sessions that use them.
    std::vector<std::unique_ptr<IPort>> m_ports;
    std::vector<std::unique_ptr<UnitSession>> m_sessions;
    std::vector<bool> m_resultPrinted;
    std::vector<std::string> m_output;
    std::vector<std::string> m_errorOutput;
};

}  // namespace vorn::cli
