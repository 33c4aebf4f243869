#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "Patience.h"

namespace vorn::test {

// What a finished vorn-cli run left: its exit status (-1 when it had to be killed or ended by
// a signal), and what it wrote on stdout and stderr.
struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
    // The stdout lines.
    std::vector<std::string> Lines() const;
};

// vorn-cli as a child process, started in `folder` with stdin at its end (so every question is
// answered No) and stdout and stderr to files there, so a talkative run never blocks on a pipe.
class CliProcess {
  public:
    explicit CliProcess(std::string folder);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Before Start: stdout goes to `path` (a device such as /dev/full) instead of a file in the
    // folder, and is not read back.
    void SendStdoutTo(std::string path);
    bool Start(const std::vector<std::string>& arguments);
    // Re-reads stdout every 10 ms until it holds `lines` lines or the timeout passes; false at
    // once when stdout is not read back.
    bool WaitForLines(std::size_t lines, std::chrono::milliseconds timeout = kPatience);
    void Signal(int signal);
    // Waits for the exit (SIGKILL after the timeout) and collects the outcome.
    CliOutcome Wait(std::chrono::milliseconds timeout = kPatience);

  private:
    std::string Read(const std::string& path) const;

    std::string m_folder;
    std::string m_outPath;
    bool m_readOut = true;
    std::string m_errPath;
    pid_t m_pid = -1;
};

// Starts vorn-cli with `arguments` in `folder` and waits for its end.
CliOutcome RunCli(const std::string& folder, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout = kPatience);
// The same with stdout to `stdoutPath`; the outcome's `out` stays empty.
CliOutcome RunCliWithStdout(const std::string& folder, const std::string& stdoutPath,
                            const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout = kPatience);

}  // namespace vorn::test
