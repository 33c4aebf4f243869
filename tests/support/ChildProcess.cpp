/*
 * Runs a child process for a test, either a program or a fork of the test itself, and collects its
 * output and exit status. Start and Fork both go through Prepare, which makes the pipes, and end
 * in Watch, which starts a thread running WatchLoop. That thread gathers output and status under
 * m_mutex, counts each change in m_changes and wakes the waiting calls through m_changed.
 * StopWatching ends the thread through a wake pipe and only then closes the descriptors, so the
 * same object can start another child once the last has ended.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace vorn::test {

namespace {

// How often WaitUntil looks at what the child cannot announce.
constexpr auto kLookAgain = std::chrono::milliseconds(10);

// By system call: this C library declares the pidfd calls without C linkage.
int PidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int PidfdSendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// Sets the descriptor to -1, so a second call does nothing and cannot close a number that has
// since been given to another file.
void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// This process's environment with the setup's changes.
std::vector<std::string> EnvironmentFor(
    const std::map<std::string, std::optional<std::string>>& changes) {
    // Entries named in the changes are left out first, then added again if they have a value. With
    // A=1 inherited, a change of A to "2" gives A=2, and a change without a value removes A.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!changes.contains(std::string(text.substr(0, text.find('='))))) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged. The null
// at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Input must already exist, while output files are created or emptied.
int OpenFlags(int fd) {
    return fd == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
}

}  // namespace

std::string ChildExit::Describe() const {
    if (!ended) return "not ended";
    if (exited) return "exit " + std::to_string(code);
    return "signal " + std::to_string(signal);
}

// The pipes of one start: the child's ends and the parent's, closed unless handed on.
struct ChildProcess::Ends {
    // Indexed by the descriptor number in the child: 0, 1 and 2. -1 means that this stream has no
    // pipe.
    std::array<int, 3> child{-1, -1, -1};
    std::array<int, 3> parent{-1, -1, -1};

    Ends() = default;
    Ends(const Ends&) = delete;
    Ends& operator=(const Ends&) = delete;
    ~Ends() {
        CloseChild();
        CloseParent();
    }
    void CloseChild() {
        for (int& fd : child) CloseIfOpen(fd);
    }
    void CloseParent() {
        for (int& fd : parent) CloseIfOpen(fd);
    }
};

ChildProcess::~ChildProcess() {
    // A child still running is killed without waiting for it to end by itself. The thread has to
    // be joined after that, as destroying a joinable thread ends the process.
    if (Running()) End(std::chrono::milliseconds(0));
    StopWatching();
}

bool ChildProcess::Prepare(const ChildSetup& setup, Ends& ends) {
    if (Running()) {
        m_error = "already running";
        return false;
    }
    if (setup.in.kind == ChildStream::Kind::Stdout || setup.out.kind == ChildStream::Kind::Stdout) {
        m_error = "only stderr can go where stdout goes";
        return false;
    }
    // The last child's thread must be gone and its descriptors closed before the members are
    // filled again, m_wake among them.
    StopWatching();
    m_error.clear();
    const std::array<const ChildStream*, 3> streams{&setup.in, &setup.out, &setup.err};
    for (int fd = 0; fd < 3; ++fd) {
        if (streams[static_cast<std::size_t>(fd)]->kind != ChildStream::Kind::Pipe) continue;
        int pipe[2];
        // Close-on-exec keeps these ends out of other programs started meanwhile. A write end held
        // there would keep the reader from ever seeing the end of the stream.
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            m_error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return false;
        }
        const bool input = fd == STDIN_FILENO;
        const auto at = static_cast<std::size_t>(fd);
        // A pipe is read at index 0 and written at index 1, so the child gets the read end for its
        // input and the write end for its output.
        ends.child[at] = input ? pipe[0] : pipe[1];
        ends.parent[at] = input ? pipe[1] : pipe[0];
        // The watcher reads what is there and goes back to waiting.
        if (!input) ::fcntl(ends.parent[at], F_SETFL, O_NONBLOCK);
    }
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool ChildProcess::Start(const std::string& path, const ChildSetup& setup) {
    Ends ends;
    if (!Prepare(setup, ends)) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::array<const ChildStream*, 3> streams{&setup.in, &setup.out, &setup.err};
    // The actions run in the child in the order they are added, descriptor 0 first.
    for (int fd = 0; fd < 3; ++fd) {
        const ChildStream& stream = *streams[static_cast<std::size_t>(fd)];
        switch (stream.kind) {
            case ChildStream::Kind::Null:
                posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                                 fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
                break;
            case ChildStream::Kind::Pipe:
                // The copy made by dup2 does not carry close-on-exec, so it stays open in the
                // program while the original end closes.
                posix_spawn_file_actions_adddup2(&actions, ends.child[static_cast<std::size_t>(fd)],
                                                 fd);
                break;
            case ChildStream::Kind::File:
                posix_spawn_file_actions_addopen(&actions, fd, stream.path.c_str(), OpenFlags(fd),
                                                 0644);
                break;
            case ChildStream::Kind::Stdout:
                // Descriptor 1 has been set up by now, so stderr follows stdout to its new place
                // and not to the parent's.
                posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, fd);
                break;
            case ChildStream::Kind::Inherit:
                break;
        }
    }
    // Added after the streams, so relative stream paths are still looked up from the parent's
    // folder.
    if (!setup.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());

    std::vector<std::string> arguments{path};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = EnvironmentFor(setup.environment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // The error number is returned and not put into errno.
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copies on success too: as long as it held a write end, reading
    // the output would never reach its end.
    ends.CloseChild();
    if (failed != 0) {
        m_error = "cannot start " + path + ": " + std::strerror(failed);
        return false;
    }
    // Taking the numbers out of the struct passes them on to this object; its destructor then
    // finds -1 and closes nothing.
    m_inWrite = std::exchange(ends.parent[0], -1);
    m_outRead = std::exchange(ends.parent[1], -1);
    m_errRead = std::exchange(ends.parent[2], -1);
    return Watch(pid);
}

bool ChildProcess::Fork(const std::function<int()>& run, const ChildSetup& setup) {
    if (!setup.arguments.empty()) {
        m_error = "a copy of this process takes no arguments";
        return false;
    }
    Ends ends;
    if (!Prepare(setup, ends)) return false;
    // Output this process holds back would otherwise come out twice, once from the copy.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        m_error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // The writer of its own input closed, so it reads to the end of it.
        ends.CloseParent();
        const std::array<const ChildStream*, 3> streams{&setup.in, &setup.out, &setup.err};
        // The same order as in Start, so that stderr can copy a stdout that is already redirected.
        for (int fd = 0; fd < 3; ++fd) {
            const ChildStream& stream = *streams[static_cast<std::size_t>(fd)];
            int from = -1;
            if (stream.kind == ChildStream::Kind::Null) {
                from = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            } else if (stream.kind == ChildStream::Kind::File) {
                from = ::open(stream.path.c_str(), OpenFlags(fd), 0644);
            } else if (stream.kind == ChildStream::Kind::Pipe) {
                from = ends.child[static_cast<std::size_t>(fd)];
            } else if (stream.kind == ChildStream::Kind::Stdout) {
                from = STDOUT_FILENO;
            } else {
                continue;
            }
            // The copy must not return into the test's code, so a failed setup ends it here with
            // 127.
            if (from < 0 || ::dup2(from, fd) < 0) ::_exit(127);
            // Only what was opened here is closed. Pipe ends are closed together below, and stdout
            // has to stay open.
            if (stream.kind == ChildStream::Kind::Null || stream.kind == ChildStream::Kind::File)
                ::close(from);
        }
        ends.CloseChild();
        if (!setup.folder.empty() && ::chdir(setup.folder.c_str()) != 0) ::_exit(127);
        for (const auto& [name, value] : setup.environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Stays 127 if run throws, so no exception leaves the copy and the parent sees a failure.
        int code = 127;
        try {
            code = run();
        } catch (...) {
        }
        // Without this process's exit handlers and buffers: they are the parent's.
        ::_exit(code);
    }
    ends.CloseChild();
    m_inWrite = std::exchange(ends.parent[0], -1);
    m_outRead = std::exchange(ends.parent[1], -1);
    m_errRead = std::exchange(ends.parent[2], -1);
    return Watch(pid);
}

bool ChildProcess::Watch(pid_t pid) {
    // The child has not been waited for yet, so its number cannot belong to another process even
    // if it has already ended.
    m_pidfd = PidfdOpen(pid);
    // No thread will look after this child, so it is killed and collected here; otherwise it would
    // stay behind as a zombie.
    if (m_pidfd < 0) {
        m_error = std::string("cannot watch the child: ") + std::strerror(errno);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        StopWatching();
        return false;
    }
    {
        // Clears what the last child left, so its output and exit status can be read until the
        // next start succeeds.
        const std::lock_guard lock(m_mutex);
        m_running = true;
        m_pid = pid;
        m_exit = {};
        m_out.clear();
        m_err.clear();
        ++m_changes;
    }
    // Started last, because the thread reads m_pid and the descriptors without the lock and must
    // find them set.
    m_watcher = std::thread([this] { WatchLoop(); });
    return true;
}

void ChildProcess::WatchLoop() {
    bool collected = false;
    for (;;) {
        std::array<pollfd, 4> watch{};
        std::size_t count = 0;
        watch[count++] = {m_wake[0], POLLIN, 0};
        // Slot 0 belongs to the wake pipe, so an index of 0 can mean "not watched". After the
        // child is collected, with both streams open, stdout is in slot 1 and stderr in slot 2.
        const std::size_t pidAt = collected ? 0 : count;
        if (!collected) watch[count++] = {m_pidfd, POLLIN, 0};
        const std::size_t outAt = m_outRead < 0 ? 0 : count;
        if (m_outRead >= 0) watch[count++] = {m_outRead, POLLIN, 0};
        const std::size_t errAt = m_errRead < 0 ? 0 : count;
        if (m_errRead >= 0) watch[count++] = {m_errRead, POLLIN, 0};

        if (::poll(watch.data(), count, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Any event here means stop, before anything else is looked at.
        if (watch[0].revents != 0) return;
        // A closed pipe reports an event as well. Drain then reads its end and sets the descriptor
        // to -1, which takes it out of the next round.
        if (outAt != 0 && watch[outAt].revents != 0) Drain(m_outRead, m_out);
        if (errAt != 0 && watch[errAt].revents != 0) Drain(m_errRead, m_err);
        if (pidAt != 0 && watch[pidAt].revents != 0) {
            // What it wrote before it ended is there before its end is told.
            Drain(m_outRead, m_out);
            Drain(m_errRead, m_err);
            int status = 0;
            pid_t got = -1;
            do {
                got = ::waitpid(m_pid, &status, 0);
            } while (got < 0 && errno == EINTR);
            ChildExit exit;
            exit.ended = true;
            exit.exited = got == m_pid && WIFEXITED(status);
            exit.code = exit.exited ? WEXITSTATUS(status) : -1;
            // If waiting failed, the child counts as ended with code -1 and signal 0.
            exit.signal = got == m_pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            {
                const std::lock_guard lock(m_mutex);
                m_exit = exit;
                m_running = false;
                ++m_changes;
            }
            m_changed.notify_all();
            // An ended child's pidfd stays readable, so it is no longer polled. The loop itself
            // goes on, since a process the child started may still be writing to the streams.
            collected = true;
        }
    }
}

void ChildProcess::Drain(int& fd, std::string& text) {
    std::array<char, 4096> buffer{};
    while (fd >= 0) {
        // Read without the lock; only adding to the text takes it, so callers of Out and Err are
        // held up briefly at most.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            {
                const std::lock_guard lock(m_mutex);
                text.append(buffer.data(), static_cast<std::size_t>(n));
                ++m_changes;
            }
            m_changed.notify_all();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more for now. The descriptor stays open and poll waits for the next output.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The end of the stream: every writer has closed it.
        CloseIfOpen(fd);
    }
}

void ChildProcess::StopWatching() {
    if (m_watcher.joinable()) {
        const char stop = 1;
        // Tried again if a signal interrupts it: without this byte the join below could wait
        // forever.
        while (::write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_watcher.join();
    }
    // Closed only after the join, as the thread uses these descriptors until it returns.
    for (int* fd : {&m_pidfd, &m_inWrite, &m_outRead, &m_errRead, &m_wake[0], &m_wake[1]})
        CloseIfOpen(*fd);
}

bool ChildProcess::Running() const {
    const std::lock_guard lock(m_mutex);
    return m_running;
}

pid_t ChildProcess::Pid() const {
    const std::lock_guard lock(m_mutex);
    return m_running ? m_pid : -1;
}

bool ChildProcess::Signal(int signal) const {
    const std::lock_guard lock(m_mutex);
    // Through the pidfd: never another process that took the number of one collected.
    return m_running && PidfdSendSignal(m_pidfd, signal) == 0;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    // A timeout of zero only looks. The result is also true when no child is running to begin
    // with.
    return m_changed.wait_until(lock, deadline, [this] { return !m_running; });
}

bool ChildProcess::WaitUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Taken before done() looks, so a change while it looks ends the wait below at once.
        const std::uint64_t seen = m_changes;
        // done() runs without the lock, because it may call Out, Err or Running, which take the
        // same mutex.
        lock.unlock();
        const bool holds = done();
        lock.lock();
        if (holds) return true;
        const auto now = std::chrono::steady_clock::now();
        // Checked after done(), so the condition is looked at once even with a timeout of zero and
        // once more after the last wait.
        if (now >= deadline) return false;
        // Ends at the first change, after 10 ms or at the deadline, whichever comes first.
        m_changed.wait_until(lock, std::min(deadline, now + kLookAgain),
                             [&] { return m_changes != seen; });
    }
}

ChildExit ChildProcess::End(std::chrono::milliseconds timeout) {
    // The signal fails if the child ends just after the wait, and no second wait is needed then.
    // If the child outlasts that one as well, the result still says it has not ended.
    if (!WaitForExit(timeout) && Signal(SIGKILL)) WaitForExit(kPatience);
    return Exit();
}

ChildExit ChildProcess::Exit() const {
    const std::lock_guard lock(m_mutex);
    return m_exit;
}

std::string ChildProcess::Out() const {
    const std::lock_guard lock(m_mutex);
    // A copy made under the lock, so the caller can use it while the thread adds more.
    return m_out;
}

std::string ChildProcess::Err() const {
    const std::lock_guard lock(m_mutex);
    return m_err;
}

bool ChildProcess::WriteIn(std::string_view bytes) {
    if (m_inWrite < 0) return false;
    // A child that has stopped reading gives EPIPE; its SIGPIPE would end the test.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    // Blocked for this thread only, with the old mask kept so it can be put back.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        // A pipe may take only part of the bytes, so the rest is sent in the next round. The
        // descriptor is a blocking one: a full pipe waits here until the child reads.
        const ssize_t n = ::write(m_inWrite, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that takes nothing and gives no error counts as EIO, or the loop would never
            // end.
            failure = n < 0 ? errno : EIO;
            break;
        }
    }
    if (failure == EPIPE) {
        const timespec none{0, 0};
        // Takes the waiting SIGPIPE away before the mask is restored, which would otherwise
        // deliver it. The zero timeout keeps this from waiting if there is none.
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return failure == 0;
}

void ChildProcess::CloseIn() {
    // Gives a child that reads its input to the end that end. WriteIn returns false from here on.
    CloseIfOpen(m_inWrite);
}

}  // namespace vorn::test
