#include "SimProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vorn::test {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

std::string MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

bool LinkExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> arguments, std::string simPath)
    : m_arguments(std::move(arguments)), m_simPath(std::move(simPath)) {}

SimProcess::~SimProcess() {
    if (m_pid > 0) Stop();
    if (!m_folder.empty() && !std::getenv("VORN_KEEP_SIM_FOLDER")) {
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
    if (m_pid > 0) {
        m_error = "already running";
        return false;
    }
    if (m_folder.empty()) m_folder = MakeTempFolder();
    if (m_folder.empty()) {
        m_error = "cannot create a temporary folder";
        return false;
    }
    m_linkPath = m_folder + "/COM" + std::to_string(kPortNumber);
    m_logPath = m_folder + "/vorn-sim.log";
    m_outputPath = m_folder + "/vorn-sim.out";

    // The whole log in one file, however long the run: the tests read it from its start.
    std::vector<std::string> args{m_simPath, "--link",      m_linkPath, "--log",
                                  m_logPath, "--log-limit", "0"};
    args.insert(args.end(), m_arguments.begin(), m_arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned =
        posix_spawn(&m_pid, m_simPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        m_error = "cannot start " + m_simPath;
        return false;
    }
    m_plugged = true;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (LinkExists(m_linkPath)) return true;
        if (!Running()) {
            m_error = "vorn-sim exited: " + Output();
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    m_error = "no link after the timeout: " + Output();
    Stop();
    return false;
}

bool SimProcess::Running() {
    if (m_pid <= 0) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

int SimProcess::Stop(std::chrono::milliseconds timeout) {
    if (m_pid <= 0) return -1;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_error = "vorn-sim did not stop on SIGTERM";
    return -1;
}

bool SimProcess::PullCable(std::chrono::milliseconds timeout) {
    return ToggleCableTo(false, timeout);
}

bool SimProcess::PlugCable(std::chrono::milliseconds timeout) {
    return ToggleCableTo(true, timeout);
}

bool SimProcess::ToggleCableTo(bool plugged, std::chrono::milliseconds timeout) {
    if (m_pid <= 0) return false;
    const auto before = ReadLog().cable;
    const std::size_t seen = before.size();
    if (!before.empty()) m_plugged = before.back().plugged;
    if (m_plugged == plugged) return true;
    kill(m_pid, SIGUSR1);
    const bool done = WaitForLog(
        [&](const SimLog& log) {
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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done(ReadLog())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

std::string SimProcess::Output() const {
    std::ifstream in(m_outputPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vorn::test
