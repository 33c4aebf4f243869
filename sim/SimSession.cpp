/*
 * Runs the simulator as one loop that carries bytes from the pseudo-terminal to the simulated unit
 * and the unit's answers to the paced writer. The same loop handles signals and the timed pull and
 * replug of the cable, so the link and the unit are used from one thread. The writer has a second
 * thread, which shares the line's descriptor and the log; Pull() and Finish() therefore take the
 * line from it before closing. Times are microseconds since start.
 */
#include "SimSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "FaultControl.h"
#include "SimLogFormat.h"

namespace vorn::sim {

namespace {

constexpr int kLoopMs = 2;  // timed answers and "at origin" are looked at this often
constexpr std::size_t kControlBytes = 4096;  // a control file is a few short lines

// Global because a signal handler is given nothing but the signal number.
int g_signalPipe[2] = {-1, -1};

// Does no more than write(), which is allowed in a signal handler, and leaves the work to
// HandleSignals(). errno is put back because the interrupted code may be about to read it, as
// PacedWriter does after its own write().
void OnSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

bool InstallSignals() {
    if (::pipe(g_signalPipe) != 0) return false;
    for (const int fd : g_signalPipe) {
        // Both ends must not block: the handler could otherwise hang on a full pipe, and the loop
        // in HandleSignals() on an empty one.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM, SIGUSR1, SIGHUP}) sigaction(number, &action, nullptr);
    // A tool that goes away mid-write must not end the simulator.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

std::int64_t Microseconds(double seconds) {
    return std::llround(seconds * 1e6);
}

}  // namespace

// The writer's thread starts here but sleeps until frames are queued, which needs the line Plug()
// attaches. A negative hang-up time leaves m_hangupAtUs empty.
SimSession::SimSession(const SimOptions& options)
    : m_options(options), m_unit(options.unit, m_log), m_link(options.linkPath), m_writer(m_log) {
    if (options.hangupAfterS >= 0) m_hangupAtUs = Microseconds(options.hangupAfterS);
}

std::int64_t SimSession::NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

bool SimSession::Plug() {
    std::string error;
    if (!m_link.Plug(error)) {
        std::fprintf(stderr, "vorn-sim: %s\n", error.c_str());
        m_log.Note(logfile::kClient, error);
        return false;
    }
    // Clears the writer's queue too, so no answer meant for an earlier terminal reaches this one.
    m_writer.Attach(m_link.MasterFd());
    // A cable plugged in by SIGUSR1 must not leave a timed replug pending.
    m_replugAtUs.reset();
    m_log.Cable(true);
    std::fprintf(stderr, "vorn-sim: unit on %s -> %s\n", m_link.LinkPath().c_str(),
                 m_link.SlaveName().c_str());
    return true;
}

void SimSession::Pull() {
    // Comes before Unplug(): Attach() waits for the writer's lock, so no write can still be under
    // way on the descriptor about to be closed.
    m_writer.Attach(-1);
    m_link.Unplug();
    m_unit.LineBreak();
    m_log.Cable(false);
}

void SimSession::Receive(std::int64_t nowUs) {
    std::uint8_t buffer[4096];
    // One read per call, because nowUs is the time of one read; anything beyond the buffer waits
    // for the next round.
    const ssize_t n = ::read(m_link.MasterFd(), buffer, sizeof buffer);
    if (n > 0)
        m_unit.Receive(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)), nowUs);
}

bool SimSession::HandleSignals() {
    unsigned char number = 0;
    bool keepRunning = true;
    // Empties the pipe even after a stop was asked for. SIGINT and SIGTERM are the handled signals
    // that reach the last branch.
    while (::read(g_signalPipe[0], &number, 1) == 1) {
        if (number == SIGUSR1) {
            if (m_link.IsPlugged())
                Pull();
            else
                Plug();
        } else if (number == SIGHUP) {
            TakeControl();
        } else {
            keepRunning = false;
        }
    }
    return keepRunning;
}

void SimSession::TakeControl() {
    if (m_options.controlPath.empty()) {
        m_log.Note(logfile::kClient, "SIGHUP without --control: nothing to take");
        return;
    }
    std::ifstream file(m_options.controlPath, std::ios::binary);
    std::string text(kControlBytes, '\0');
    if (file) file.read(text.data(), static_cast<std::streamsize>(text.size()));
    std::string error = "unreadable";
    std::optional<FaultControl> control;
    // A file shorter than the buffer sets both eof and fail, so eof alone still counts as read and
    // gcount() gives the true length. A file that did not open has no eof and keeps the error
    // "unreadable".
    if (file || file.eof()) {
        text.resize(static_cast<std::size_t>(file.gcount()));
        control = FaultControl::Parse(text, error);
    }
    if (!control) {
        m_log.Note(logfile::kClient, "control " + m_options.controlPath + " refused: " + error);
        // Returns before ApplyFaults(), so the faults in force stay.
        return;
    }
    m_unit.ApplyFaults(*control, NowUs());
    // The dump first, so whoever sees the control noted finds it whole.
    if (control->dumpPath) Dump(*control->dumpPath);
    m_log.Note(logfile::kFault, std::string(logfile::kControlNote) + " " + control->Describe());
}

void SimSession::Dump(const std::string& path) {
    // Whole or not at all: whoever waits for the file never reads half of it.
    const std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        for (const auto memory : {m_unit.ParameterMemory(), m_unit.TableMemory()})
            file.write(reinterpret_cast<const char*>(memory.data()),
                       static_cast<std::streamsize>(memory.size()));
        // A failed open or write leaves the stream in its failed state, so this one test covers
        // them all. The enclosing block closes the file before the rename.
        if (!file.flush()) {
            m_log.Note(logfile::kClient, "cannot write the dump " + part);
            return;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0)
        m_log.Note(logfile::kClient, "cannot write the dump " + path);
}

int SimSession::Run() {
    // Signals come before the link exists: one that arrives during setup waits in the pipe, and
    // the loop then ends through Finish(), which removes the link.
    if (!InstallSignals()) {
        std::fprintf(stderr, "vorn-sim: cannot set up signal handling\n");
        return 1;
    }
    if (!m_options.logPath.empty() && !m_log.Open(m_options.logPath, m_options.logLimitBytes)) {
        std::fprintf(stderr, "vorn-sim: cannot write the log %s\n", m_options.logPath.c_str());
        return 1;
    }
    if (!Plug()) return 1;

    for (;;) {
        // Built anew each round because Plug() and Pull() change the descriptors. The signal pipe
        // stands first so that it can be polled alone while the cable is out.
        pollfd waits[3] = {{g_signalPipe[0], POLLIN, 0},
                           {m_link.MasterFd(), POLLIN, 0},
                           {m_link.CloseWatchFd(), POLLIN, 0}};
        const nfds_t count = m_link.IsPlugged() ? 3 : 1;
        ::poll(waits, count, kLoopMs);
        // Stamped before anything else, so the gap is the line's and not the loop's.
        const std::int64_t nowUs = NowUs();
        // The line is served before signals and timers, since those may pull the cable and close
        // the descriptors just polled.
        if (count == 3 && (waits[1].revents & POLLIN)) Receive(nowUs);
        if (count == 3 && (waits[2].revents & POLLIN)) m_link.ReleaseAfterClose();
        if (waits[0].revents & POLLIN && !HandleSignals()) break;

        if (m_hangupAtUs && nowUs >= *m_hangupAtUs) {
            // Fires once. If SIGUSR1 has already pulled the cable, no replug is set and it stays
            // out.
            m_hangupAtUs.reset();
            if (m_link.IsPlugged()) {
                Pull();
                m_replugAtUs = nowUs + Microseconds(m_options.replugAfterS);
            }
        }
        // Plug() clears the time when it succeeds; when it fails, the next try comes replugAfterS
        // later.
        if (m_replugAtUs && nowUs >= *m_replugAtUs && !m_link.IsPlugged() && !Plug())
            m_replugAtUs = nowUs + Microseconds(m_options.replugAfterS);

        m_unit.Advance(nowUs);
        // Taken with the cable out as well, and then dropped.
        auto output = m_unit.TakeOutput();
        if (m_link.IsPlugged()) m_writer.Send(std::move(output));
    }
    Finish();
    return 0;
}

void SimSession::Finish() {
    // Joins the writer's thread first, so nothing writes to the closing line or reports a sent
    // frame after the totals. Frames still queued are not sent.
    m_writer.Stop();
    m_link.Unplug();
    const PacingMeter& pacing = m_unit.Pacing();
    const std::string totals = m_log.Totals(pacing.Bytes(), pacing.Violations(), pacing.LateReads(),
                                            pacing.MinimumGapUs());
    std::fprintf(stderr, "%s\n", totals.c_str());
    if (m_writer.Overflowed() > 0)
        std::fprintf(stderr, "vorn-sim: %llu response bytes found the tool's side full\n",
                     static_cast<unsigned long long>(m_writer.Overflowed()));
}

}  // namespace vorn::sim
