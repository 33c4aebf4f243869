/*
 * Runs ChildProcess and RunWithFileSizeLimit against real processes, /bin/sh and /bin/cat, and
 * checks how each child ended and what it wrote. The usual path is to fill a ChildSetup, call
 * Start or Fork, then End, and compare the ChildExit with the texts from Out and Err. Tests that
 * need a child to stay alive run cat with its input on a pipe, where it blocks until the pipe is
 * closed or a signal ends it. The tests share no objects; those that write files make a TempFolder
 * of their own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "FileSizeLimit.h"

namespace vorn::test {
namespace {

ChildSetup Shell(const std::string& script) {
    ChildSetup setup;
    setup.arguments = {"-c", script};
    return setup;
}

// A file that cannot be opened reads as an empty string, so it shows up as a failed comparison in
// the test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own, gone with it.
class TempFolder {
  public:
    // mkdtemp writes the real name over the six X's in place, so the pattern has to be a writable
    // string. If it fails, m_path stays empty, which is why the tests assert on path() before they
    // use it.
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vorn-child-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder() {
        // With an error_code remove_all reports failure there; an exception leaving a destructor
        // would end the test program.
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

TEST(ChildProcess, GivesTheExitCodeAndWhatCameOnStdoutAndStderr) {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", Shell("printf out; printf err >&2; exit 3")))
        << child.Error();
    const ChildExit exit = child.End();
    EXPECT_TRUE(exit.ended);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 3);
    EXPECT_EQ(exit.signal, 0);
    EXPECT_EQ(exit.Describe(), "exit 3");
    EXPECT_EQ(child.Out(), "out");
    EXPECT_EQ(child.Err(), "err");
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.Pid(), -1);
}

TEST(ChildProcess, TellsTheSignalThatEndedIt) {
    ChildProcess child;
    ChildSetup setup;
    setup.in = ChildStream::ToPipe();
    ASSERT_TRUE(child.Start("/bin/cat", setup)) << child.Error();
    EXPECT_TRUE(child.Running());
    EXPECT_GT(child.Pid(), 0);
    ASSERT_TRUE(child.Signal(SIGTERM));
    // Signal only sends; the exit is read after the wait has seen the child end.
    ASSERT_TRUE(child.WaitForExit());
    const ChildExit exit = child.Exit();
    EXPECT_TRUE(exit.ended);
    EXPECT_FALSE(exit.exited);
    EXPECT_EQ(exit.code, -1);
    EXPECT_EQ(exit.signal, SIGTERM);
    EXPECT_FALSE(child.Signal(SIGTERM)) << "no signal goes to a child that has ended";
}

TEST(ChildProcess, TakesItsInputThroughAPipeAndSeesItsEnd) {
    ChildProcess child;
    ChildSetup setup;
    setup.in = ChildStream::ToPipe();
    ASSERT_TRUE(child.Start("/bin/cat", setup)) << child.Error();
    ASSERT_TRUE(child.WriteIn("first line\n"));
    // Answered while it still runs: its output is there as it writes it.
    ASSERT_TRUE(child.WaitUntil([&] { return child.Out() == "first line\n"; })) << child.Out();
    EXPECT_TRUE(child.Running());
    ASSERT_TRUE(child.WriteIn("second"));
    // Closing the pipe is cat's end of input. While it stays open cat keeps reading and could not
    // end with exit 0.
    child.CloseIn();
    const ChildExit exit = child.End();
    EXPECT_EQ(exit.Describe(), "exit 0");
    EXPECT_EQ(child.Out(), "first line\nsecond");
}

TEST(ChildProcess, InputToAChildThatEndedIsRefusedWithoutEndingTheTest) {
    ChildProcess child;
    ChildSetup setup = Shell("exit 0");
    setup.in = ChildStream::ToPipe();
    ASSERT_TRUE(child.Start("/bin/sh", setup)) << child.Error();
    ASSERT_EQ(child.End().Describe(), "exit 0");
    // By default a write to a pipe without a reader raises SIGPIPE, which ends the writing
    // process; here it has to come back as false.
    EXPECT_FALSE(child.WriteIn("nobody reads this"));
}

TEST(ChildProcess, StartsInItsFolderWithTheEnvironmentChanged) {
    // Set in the test's own environment first, so that "unset" in the output shows a removal and
    // not a variable that was never there.
    ASSERT_EQ(::setenv("VORN_CHILD_GONE", "here", 1), 0);
    ChildProcess child;
    // The form ${NAME-unset} gives "unset" only if the variable does not exist; one that is merely
    // empty would print nothing.
    ChildSetup setup =
        Shell("printf '%s|%s|%s' \"$VORN_CHILD_SET\" \"${VORN_CHILD_GONE-unset}\" \"$(pwd -P)\"");
    setup.environment = {{"VORN_CHILD_SET", "value"}, {"VORN_CHILD_GONE", std::nullopt}};
    setup.folder = "/";
    // The result is kept and asserted after unsetenv, because a failed ASSERT leaves the test at
    // once and the variable would stay set for later tests.
    const bool started = child.Start("/bin/sh", setup);
    ::unsetenv("VORN_CHILD_GONE");
    ASSERT_TRUE(started) << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 0");
    EXPECT_EQ(child.Out(), "value|unset|/");
}

TEST(ChildProcess, SendsStdoutToAFileWithStderrMergedIntoIt) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path file = folder.path() / "output.txt";
    ChildProcess child;
    ChildSetup setup = Shell("echo one; echo two >&2; echo three");
    setup.out = ChildStream::ToFile(file.string());
    setup.err = ChildStream::ToStdout();
    ASSERT_TRUE(child.Start("/bin/sh", setup)) << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 0");
    // The order holds only if both streams share one file offset; two openings with their own
    // offsets could overwrite each other.
    EXPECT_EQ(ReadFile(file), "one\ntwo\nthree\n");
    EXPECT_EQ(child.Out(), "");
    EXPECT_EQ(child.Err(), "");
}

// Far more than a pipe holds: a child whose pipe nobody drained would wait for ever.
TEST(ChildProcess, ATalkativeChildNeverWaitsOnAFullPipe) {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", Shell("head -c 1000000 /dev/zero; echo end >&2")))
        << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 0");
    // The bytes are all zero, so the output has to be counted by length and not end at the first
    // null character.
    EXPECT_EQ(child.Out().size(), 1000000u);
    EXPECT_EQ(child.Err(), "end\n");
}

TEST(ChildProcess, AChildThatDoesNotEndInTimeIsKilled) {
    ChildProcess child;
    ChildSetup setup;
    setup.in = ChildStream::ToPipe();  // held open: cat waits for more
    ASSERT_TRUE(child.Start("/bin/cat", setup)) << child.Error();
    EXPECT_FALSE(child.WaitForExit(std::chrono::milliseconds(0)));
    // With no time allowed, End kills the child and still collects it, so ended is true and the
    // signal is SIGKILL.
    const ChildExit exit = child.End(std::chrono::milliseconds(0));
    EXPECT_TRUE(exit.ended);
    EXPECT_EQ(exit.signal, SIGKILL);
}

TEST(ChildProcess, TheDestructorKillsAndCollectsAChildStillRunning) {
    pid_t pid = -1;
    {
        ChildProcess child;
        ChildSetup setup;
        setup.in = ChildStream::ToPipe();
        ASSERT_TRUE(child.Start("/bin/cat", setup)) << child.Error();
        pid = child.Pid();
        // A pid of -1 would make the waitpid below ask about any child.
        ASSERT_GT(pid, 0);
    }
    // No child of this process by that number is left, not even one waiting to be collected.
    errno = 0;
    // WNOHANG would give 0 for a child still running and its pid for one not yet collected; -1
    // with ECHILD means neither is left.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, StartsAgainOnceItHasEnded) {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", Shell("printf first"))) << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 0");
    ASSERT_TRUE(child.Start("/bin/sh", Shell("printf second; exit 4"))) << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 4");
    // The second start drops the first run's output; otherwise this would read "firstsecond".
    EXPECT_EQ(child.Out(), "second");
}

TEST(ChildProcess, RefusesAProgramThatCannotStart) {
    ChildProcess child;
    EXPECT_FALSE(child.Start("/no/such/program"));
    EXPECT_NE(child.Error().find("/no/such/program"), std::string::npos) << child.Error();
    EXPECT_FALSE(child.Running());
    EXPECT_FALSE(child.End().ended);
}

TEST(ChildProcess, RunsACopyOfTheTestThatExitsWithWhatItReturns) {
    ChildProcess child;
    ASSERT_TRUE(child.Fork([] {
        const std::string said = "from the copy";
        // Written straight to the descriptor, so nothing depends on a stream buffer being flushed
        // when the copy exits. The copy returns 5 only if all 13 bytes went out.
        return ::write(STDOUT_FILENO, said.data(), said.size()) == static_cast<ssize_t>(said.size())
                   ? 5
                   : 1;
    })) << child.Error();
    EXPECT_EQ(child.End().Describe(), "exit 5");
    EXPECT_EQ(child.Out(), "from the copy");
}

TEST(ChildProcess, ACopyTakesNoArguments) {
    ChildProcess child;
    ChildSetup setup;
    setup.arguments = {"--anything"};
    EXPECT_FALSE(child.Fork([] { return 0; }, setup));
    EXPECT_FALSE(child.Error().empty());
}

TEST(FileSizeLimit, AWriteBeyondTheLimitFailsInTheCopyAndItsResultComesBack) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path file = folder.path() / "big.bin";
    const ChildRun run = RunWithFileSizeLimit(4096, [&] {
        std::ofstream out(file, std::ios::binary);
        const std::string bytes(8192, 'x');
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Without the flush, bytes could still sit in the stream's buffer and good() would be
        // asked before the write had failed.
        out.flush();
        return std::string(out.good() ? "written" : "cut short");
    });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.seen, "cut short");
    // Of the 8192 bytes the first 4096 fit and stay in the file; the rest is refused.
    EXPECT_EQ(std::filesystem::file_size(file), 4096u);
}

}  // namespace
}  // namespace vorn::test
