#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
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

// vorn-cli as a child process (test::ChildProcess), started in `folder`, so files named relative
// to the run land there, with stdin at its end (so every question is answered No) and stdout and
// stderr through pipes that are drained as it writes. Link vorn_test_cli: it knows the path of
// the built vorn-cli (compile definition VORN_CLI_PATH) and builds it first. The destructor
// kills a run still going.
class CliProcess {
  public:
    explicit CliProcess(std::string folder);

    static std::string DefaultCliPath();

    // Before Start: stdout goes to `path` (a device such as /dev/full) instead of a pipe, and is
    // not read back.
    void SendStdoutTo(std::string path);
    bool Start(const std::vector<std::string>& arguments);
    // Waits until stdout holds `lines` lines, the run ends or the timeout passes; whether it
    // holds them. False at once when stdout is not read back.
    bool WaitForLines(std::size_t lines, std::chrono::milliseconds timeout = kPatience);
    void Signal(int signal);
    // Waits for the exit (SIGKILL after the timeout) and collects the outcome.
    CliOutcome Wait(std::chrono::milliseconds timeout = kPatience);

  private:
    std::string m_folder;
    std::optional<std::string> m_stdoutPath;
    ChildProcess m_child;
};

// Starts vorn-cli with `arguments` in `folder` and waits for its end.
CliOutcome RunCli(const std::string& folder, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout = kPatience);
// The same with stdout to `stdoutPath`; the outcome's `out` stays empty.
CliOutcome RunCliWithStdout(const std::string& folder, const std::string& stdoutPath,
                            const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout = kPatience);

}  // namespace vorn::test
