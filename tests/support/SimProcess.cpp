/*
 * Runs a simulator as a child process and judges its state from outside, by the files it leaves in
 * a temporary folder: the link shows that it is up, the log shows what it has done. Start sets the
 * folder and the paths that the log, output and cable calls then use, so it comes first. Failures
 * leave their text in m_error, which a later success does not clear.
 */
#include "SimProcess.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn::test {

namespace {

std::string MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp writes the unique name over the six X characters in place, so the pattern must be a
    // writable string and holds the real path afterwards. An unset or empty TMPDIR falls back to
    // /tmp, and an empty result means failure.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

bool LinkExists(const std::string& path) {
    struct stat info {};
    // lstat examines the link itself, so a link counts as present even when its target is missing.
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> arguments, std::string simPath)
    : m_arguments(std::move(arguments)), m_simPath(std::move(simPath)) {}

SimProcess::~SimProcess() {
    // The child is stopped before its folder goes, as it may still be writing there.
    if (Running()) Stop();
    if (!m_folder.empty() && !std::getenv("VORN_KEEP_SIM_FOLDER")) {
        // With an error code, remove_all reports a file system failure there instead of throwing,
        // which would end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::string SimProcess::DefaultSimPath() {
#ifdef VORN_SIM_PATH
    return VORN_SIM_PATH;
#else
    return "vorn-sim";
#endif
}

bool SimProcess::Start(std::chrono::milliseconds timeout) {
    if (Running()) {
        m_error = "already running";
        return false;
    }
    // A folder from an earlier Start is used again, so a restart keeps the same paths.
    if (m_folder.empty()) m_folder = MakeTempFolder();
    if (m_folder.empty()) {
        m_error = "cannot create a temporary folder";
        return false;
    }
    m_linkPath = m_folder + "/COM" + std::to_string(kPortNumber);
    m_logPath = m_folder + "/vorn-sim.log";
    m_outputPath = m_folder + "/vorn-sim.out";

    // The whole log in one file, however long the run: the tests read it from its start. What
    // it prints goes to a file in the folder, kept with it (VORN_KEEP_SIM_FOLDER).
    ChildSetup setup;
    setup.arguments = {"--link", m_linkPath, "--log", m_logPath, "--log-limit", "0"};
    setup.arguments.insert(setup.arguments.end(), m_arguments.begin(), m_arguments.end());
    setup.out = ChildStream::ToFile(m_outputPath);
    setup.err = ChildStream::ToStdout();
    if (!m_child.Start(m_simPath, setup)) {
        m_error = "cannot start " + m_simPath + ": " + m_child.Error();
        return false;
    }
    m_plugged = true;

    // The wait also ends when the child does, so a simulator that exits at once does not cost the
    // whole timeout.
    m_child.WaitUntil([&] { return LinkExists(m_linkPath) || !m_child.Running(); }, timeout);
    if (LinkExists(m_linkPath)) return true;
    if (!Running()) {
        m_error = "vorn-sim exited (" + m_child.Exit().Describe() + "): " + Output();
        return false;
    }
    m_error = "no link after the timeout: " + Output();
    Stop();
    return false;
}

bool SimProcess::Running() const {
    return m_child.Running();
}

int SimProcess::Stop(std::chrono::milliseconds timeout) {
    // When Signal returns false the wait is skipped and the exit already recorded gives the
    // result.
    if (m_child.Signal(SIGTERM) && !m_child.WaitForExit(timeout)) {
        m_child.End(std::chrono::milliseconds(0));
        m_error = "vorn-sim did not stop on SIGTERM";
        return -1;
    }
    const ChildExit exit = m_child.Exit();
    return exit.exited ? exit.code : -1;
}

bool SimProcess::PullCable(std::chrono::milliseconds timeout) {
    return ToggleCableTo(false, timeout);
}

bool SimProcess::PlugCable(std::chrono::milliseconds timeout) {
    return ToggleCableTo(true, timeout);
}

bool SimProcess::ToggleCableTo(bool plugged, std::chrono::milliseconds timeout) {
    if (!Running()) return false;
    // SIGUSR1 only toggles, so the present state must be known first: the last cable entry in the
    // log, or m_plugged when there is none. If the log ends unplugged, PullCable returns true
    // without a signal, since a signal would plug the cable in again.
    const auto before = ReadLog().cable;
    const std::size_t seen = before.size();
    if (!before.empty()) m_plugged = before.back().plugged;
    if (m_plugged == plugged) return true;
    m_child.Signal(SIGUSR1);
    const bool done = WaitForLog(
        [&](const SimLog& log) {
            // Only an entry newer than those already seen counts: with two before the signal, a
            // third must appear and show the wanted state.
            return log.cable.size() > seen && log.cable.back().plugged == plugged;
        },
        timeout);
    if (done)
        m_plugged = plugged;
    else
        m_error = "the cable did not change within the timeout";
    return done;
}

SimLog SimProcess::ReadLog() const {
    return SimLog::ReadFile(m_logPath);
}

bool SimProcess::WaitForLog(const std::function<bool(const SimLog&)>& done,
                            std::chrono::milliseconds timeout) const {
    return m_child.WaitUntil([&] { return done(ReadLog()); }, timeout);
}

std::string SimProcess::Output() const {
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream in(m_outputPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vorn::test
