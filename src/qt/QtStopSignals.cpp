#include "qt/QtStopSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vorn {
namespace {

int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    // Only what a signal handler may do; the event loop does the rest.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_stopPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

std::unique_ptr<QSocketNotifier> StopOnSignals(std::function<void()> onStop) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_stopPipe) != 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [stop = std::move(onStop)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_stopPipe[0], &byte, 1);
        stop();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return notifier;
}

}  // namespace vorn
