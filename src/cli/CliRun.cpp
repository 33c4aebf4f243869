/*
 * Runs one operation on several units side by side, with a session and a port for each device. The
 * caller drives it with Start, Tick, Interrupt and Answer; these pass the call on to the sessions
 * and then let Collect turn new events and results into lines. The lines wait here until
 * TakeOutput and TakeErrorOutput hand them over and leave the lists empty.
 */
#include "cli/CliRun.h"

#include <utility>

#include "cli/Operations.h"

namespace vorn::cli {

// The body reads m_options because options has been moved from, and m_format needs m_options
// declared before it. Sessions, ports and m_resultPrinted share the device's index.
CliRun::CliRun(CliOptions options, IFiles& files, const PortFactory& makePort,
               const FrameLog::Now& frameClock)
    : m_options(std::move(options)), m_format(m_options.json) {
    for (const std::string& device : m_options.devices) {
        m_ports.push_back(makePort());
        m_sessions.push_back(
            std::make_unique<UnitSession>(device, *m_ports.back(), files, m_options,
                                          MakeOperation(m_options.operation), frameClock));
    }
    m_resultPrinted.assign(m_sessions.size(), false);
}

void CliRun::Start(Clock::time_point now) {
    for (const auto& session : m_sessions) session->Start(now);
    Collect();
}

void CliRun::Tick(Clock::time_point now) {
    for (const auto& session : m_sessions) session->Tick(now);
    Collect();
}

void CliRun::Interrupt() {
    for (const auto& session : m_sessions) session->Interrupt();
    Collect();
}

// Runs after each step, so m_resultPrinted keeps a finished unit's result from being printed
// again. Events go first, which puts the result line after them.
void CliRun::Collect() {
    const std::string_view operation = OperationName(m_options.operation);
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        UnitSession& session = *m_sessions[i];
        for (const UnitEvent& event : session.TakeEvents()) {
            for (std::string& line : m_format.EventLines(session.Device(), event))
                m_output.push_back(std::move(line));
        }
        if (session.Finished() && !m_resultPrinted[i]) {
            m_resultPrinted[i] = true;
            const UnitResult& result = *session.Result();
            std::string line = m_format.ResultLine(session.Device(), operation, result);
            // The copy for the error output is made before the line is moved away below.
            if (!Completed(result.code) && !m_options.json) m_errorOutput.push_back(line);
            m_output.push_back(std::move(line));
        }
    }
}

std::optional<std::string> CliRun::FrameLogFile(std::size_t unit) const {
    if (!m_options.frameLogFile) return std::nullopt;
    return UnitFileName(*m_options.frameLogFile, m_sessions[unit]->Device());
}

std::vector<std::string> CliRun::TakeOutput() {
    return std::exchange(m_output, {});
}

std::vector<std::string> CliRun::TakeErrorOutput() {
    return std::exchange(m_errorOutput, {});
}

// Question and Answer both pick the unit here, the first in command line order with a question
// pending, so units asking at once are answered one at a time.
UnitSession* CliRun::Asking() const {
    for (const auto& session : m_sessions)
        if (session->PendingQuestion()) return session.get();
    return nullptr;
}

std::optional<CliRun::AskedQuestion> CliRun::Question() const {
    const UnitSession* session = Asking();
    if (!session) return std::nullopt;
    return AskedQuestion{session->Device(), *session->PendingQuestion()};
}

void CliRun::Answer(bool yes) {
    if (UnitSession* session = Asking()) session->Answer(yes);
    Collect();
}

std::string CliRun::ProgressLine() const {
    std::string line;
    for (const auto& session : m_sessions) {
        const auto progress = session->Progress();
        if (!progress) continue;
        if (!line.empty()) line += " | ";
        line += session->Device() + " " + progress->phase;
        // A total of 0 leaves the phase without a count.
        if (progress->total > 0)
            line += " " + std::to_string(progress->done) + "/" + std::to_string(progress->total);
    }
    return line;
}

bool CliRun::Finished() const {
    for (const auto& session : m_sessions)
        if (!session->Finished()) return false;
    return true;
}

// A unit still running counts as Interrupted, so this can be called before Finished is true.
ExitCode CliRun::Exit() const {
    std::vector<ExitCode> codes;
    for (const auto& session : m_sessions)
        codes.push_back(session->Finished() ? session->Result()->code : ExitCode::Interrupted);
    return CombinedExitCode(codes);
}

}  // namespace vorn::cli
