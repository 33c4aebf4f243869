/*
 * Runs the vorn-cli executable for the end-to-end tests and collects its exit status and output.
 * Start spawns the child with stdout and stderr going to files, WaitForLines and Signal act while
 * it runs, and Wait reaps it and reads the files back. m_pid links these steps: it is positive
 * only between a successful Start and the reaping. RunCli and RunCliWithStdout wrap the whole
 * sequence for one run.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vorn::test {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);

}  // namespace

std::vector<std::string> CliOutcome::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // A last line without a line end counts too, and a final line end adds no empty line: "a\nb"
    // and "a\nb\n" both give two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CliProcess::CliProcess(std::string folder)
    : m_folder(std::move(folder)),
      m_outPath(m_folder + "/vorn-cli.out"),
      m_errPath(m_folder + "/vorn-cli.err") {}

CliProcess::~CliProcess() {
    // With a zero timeout the polling loop in Wait is not entered, so a child still held here is
    // killed and reaped at once.
    if (m_pid > 0) Wait(std::chrono::milliseconds(0));
}

void CliProcess::SendStdoutTo(std::string path) {
    m_outPath = std::move(path);
    m_readOut = false;
}

bool CliProcess::Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{VORN_CLI_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the spawn is done.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // File actions run in the order added. Both output files are opened before the change of
    // folder, so a relative m_folder is not applied twice.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Files named relative to the run land in the test's folder.
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    const int spawned = posix_spawn(&m_pid, VORN_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // After a failed spawn the pid is unspecified; -1 keeps Signal and Wait from using it.
    if (spawned != 0) m_pid = -1;
    return spawned == 0;
}

std::string CliProcess::Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool CliProcess::WaitForLines(std::size_t lines, std::chrono::milliseconds timeout) {
    if (!m_readOut) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        CliOutcome sofar;
        sofar.out = Read(m_outPath);
        if (sofar.Lines().size() >= lines) return true;
        // Checked after the read, so even a zero timeout looks at the file once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

void CliProcess::Signal(int signal) {
    // kill with -1 would signal every process the user may signal.
    if (m_pid > 0) kill(m_pid, signal);
}

CliOutcome CliProcess::Wait(std::chrono::milliseconds timeout) {
    CliOutcome outcome;
    if (m_pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended) std::this_thread::sleep_for(kPollStep);
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie stays behind.
            waitpid(m_pid, &status, 0);
        }
        outcome.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Once reaped, the pid may be given to another process. A second Wait only reads the files
        // again and reports status -1.
        m_pid = -1;
    }
    // A device such as /dev/full is never read: it would give bytes without end.
    if (m_readOut) outcome.out = Read(m_outPath);
    outcome.err = Read(m_errPath);
    return outcome;
}

CliOutcome RunCli(const std::string& folder, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout) {
    CliProcess cli(folder);
    if (!cli.Start(arguments)) return {};
    return cli.Wait(timeout);
}

CliOutcome RunCliWithStdout(const std::string& folder, const std::string& stdoutPath,
                            const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout) {
    CliProcess cli(folder);
    cli.SendStdoutTo(stdoutPath);
    if (!cli.Start(arguments)) return {};
    return cli.Wait(timeout);
}

}  // namespace vorn::test
