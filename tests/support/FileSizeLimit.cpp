/*
 * Forks the test and lowers the limit in the copy alone, then brings the text back through stdout
 * and the verdict through the exit code.
 */
#include "FileSizeLimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "ChildProcess.h"

namespace vorn::test {

ChildRun RunWithFileSizeLimit(std::uintmax_t limitBytes, const std::function<std::string()>& run) {
    ChildProcess child;
    ChildSetup setup;
    // What it saw on stdout; what goes wrong in it on the test's own stderr.
    setup.out = ChildStream::ToPipe();
    setup.err = ChildStream::Inherited();
    const bool started = child.Fork(
        [&] {
            // At its default action the signal would end the copy; ignored, it lets the oversized
            // write fail with EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limitBytes, limitBytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            const std::string seen = run();
            std::size_t sent = 0;
            while (sent < seen.size()) {
                const ssize_t n = ::write(STDOUT_FILENO, seen.data() + sent, seen.size() - sent);
                if (n <= 0) return 3;
                sent += static_cast<std::size_t>(n);
            }
            // Expectations that fail in the copy are recorded in its own memory, so the exit code
            // carries them to the parent.
            return testing::Test::HasFailure() ? 4 : 0;
        },
        setup);
    if (!started) return {};
    const ChildExit exit = child.End();
    return {exit.exited && exit.code == 0, child.Out()};
}

}  // namespace vorn::test
