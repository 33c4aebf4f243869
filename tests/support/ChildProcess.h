#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Patience.h"

namespace vorn::test {

// How a child ended.
struct ChildExit {
    bool ended = false;   // it ran, has ended and was collected
    bool exited = false;  // it ended through exit() with `code`; otherwise `signal` ended it
    int code = -1;
    int signal = 0;
    // "exit 3", "signal 9" or "not ended", for failure messages.
    std::string Describe() const;
};

// Where one of a child's standard streams goes.
struct ChildStream {
    enum class Kind { Null, Pipe, File, Stdout, Inherit };
    Kind kind = Kind::Null;
    std::string path;  // with File: created, or emptied when it exists

    static ChildStream ToNull() { return {Kind::Null, {}}; }
    // Through a pipe: the child's output is kept (ChildProcess::Out, Err), its input written
    // (ChildProcess::WriteIn).
    static ChildStream ToPipe() { return {Kind::Pipe, {}}; }
    static ChildStream ToFile(std::string path) { return {Kind::File, std::move(path)}; }
    // For stderr only: wherever stdout goes, merged with it.
    static ChildStream ToStdout() { return {Kind::Stdout, {}}; }
    static ChildStream Inherited() { return {Kind::Inherit, {}}; }
};

// What a child is started with besides its program.
struct ChildSetup {
    std::vector<std::string> arguments;  // after the program's own name
    // Over this process's environment: a variable set to its value, or removed without one.
    std::map<std::string, std::optional<std::string>> environment;
    std::string folder;  // where it starts; empty: where this process is (files are opened first)
    ChildStream in = ChildStream::ToNull();
    ChildStream out = ChildStream::ToPipe();
    ChildStream err = ChildStream::ToPipe();
};

// A child process of a test: vorn-sim, vorn-cli, vorn-manager, or a copy of the test itself that
// runs under limits of its own. A watcher thread drains the pipes as the child writes, so a
// talkative child never blocks on a full pipe, and collects the child the moment it ends (it
// watches a pidfd): every wait here is a wait on the child's state, bounded by a deadline on the
// steady clock, never a sleep. The destructor kills a child still running and collects it.
//
//   test::ChildProcess cli;
//   test::ChildSetup setup;
//   setup.arguments = {"watch-counts", "--device", sim.LinkPath()};
//   ASSERT_TRUE(cli.Start(path, setup)) << cli.Error();
//   ASSERT_TRUE(cli.WaitUntil([&] { return cli.Out().find('\n') != std::string::npos; }));
//   cli.Signal(SIGINT);
//   const test::ChildExit exit = cli.End();  // waits; SIGKILL after the timeout
//   EXPECT_EQ(exit.code, 0) << exit.Describe() << cli.Err();
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program at `path`; false, with the reason in Error(), when it cannot. A child
    // that has ended may be started again.
    bool Start(const std::string& path, const ChildSetup& setup = {});
    // Runs `run` in a copy of this process, which then exits with what it returned. The setup's
    // streams, folder and environment apply; a copy takes no arguments.
    bool Fork(const std::function<int()>& run, const ChildSetup& setup = {});

    bool Running() const;
    // The child's process id while it runs, else -1.
    pid_t Pid() const;
    // Sends `signal` to the running child; false once it has ended.
    bool Signal(int signal) const;
    // Waits until the child has ended or the timeout passes; whether it has ended.
    bool WaitForExit(std::chrono::milliseconds timeout = kPatience) const;
    // Waits until done() holds or the timeout passes; false on the timeout. done() is looked at
    // again whenever the child writes or ends, and every few milliseconds for what the child
    // cannot announce (a file it makes).
    bool WaitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = kPatience) const;
    // Waits for the end as WaitForExit does, kills the child when the timeout passes, and says
    // how it ended.
    ChildExit End(std::chrono::milliseconds timeout = kPatience);
    // How the child ended; `ended` is false while it runs or when it never ran.
    ChildExit Exit() const;

    // What came through the stdout and stderr pipes so far.
    std::string Out() const;
    std::string Err() const;
    // Bytes into the stdin pipe, waiting while it is full; false when the child takes no more
    // (it ended or closed its input). CloseIn lets it read the end of its input.
    bool WriteIn(std::string_view bytes);
    void CloseIn();

    const std::string& Error() const { return m_error; }

  private:
    struct Ends;
    bool Prepare(const ChildSetup& setup, Ends& ends);
    bool Watch(pid_t pid);
    void WatchLoop();
    void Drain(int& fd, std::string& text);
    void StopWatching();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::uint64_t m_changes = 0;  // counts what the child did: each write it made, its end
    bool m_running = false;
    pid_t m_pid = -1;
    ChildExit m_exit;
    std::string m_out;
    std::string m_err;

    // The parent's ends; stdout's and stderr's belong to the watcher while it runs.
    int m_pidfd = -1;
    int m_inWrite = -1;
    int m_outRead = -1;
    int m_errRead = -1;
    int m_wake[2] = {-1, -1};  // a byte here stops the watcher
    std::thread m_watcher;
    std::string m_error;
};

}  // namespace vorn::test
