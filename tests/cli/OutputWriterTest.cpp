#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/FileOutputStream.h"
#include "cli/OutputWriter.h"

namespace vorn::cli {
namespace {

// A stream that keeps what it was given, or fails every write with `failure`.
class RecordingStream : public IOutputStream {
  public:
    std::optional<std::string> Write(std::string_view text) override {
        ++writes;
        if (failure) return failure;
        written += text;
        return std::nullopt;
    }

    std::optional<std::string> failure;
    std::string written;
    int writes = 0;
};

constexpr ExitCode kRunCodes[] = {ExitCode::Success, ExitCode::NoAnswer, ExitCode::Interrupted};

TEST(OutputWriter, PutsEveryLineOnStdoutAndTheFailuresOnStderrToo) {
    RecordingStream out;
    RecordingStream err;
    OutputWriter writer(out, err, false);
    writer.Write({"a: 1", "b: FAILED (4, no answer): x"}, {"b: FAILED (4, no answer): x"});
    writer.Write({"c: 2"}, {});
    EXPECT_EQ(out.written, "a: 1\nb: FAILED (4, no answer): x\nc: 2\n");
    EXPECT_EQ(err.written, "b: FAILED (4, no answer): x\n");
    EXPECT_FALSE(writer.Lost());
    for (const ExitCode code : kRunCodes) EXPECT_EQ(writer.Exit(code), code);
}

TEST(OutputWriter, StderrThatIsStdoutGetsTheFailureOnce) {
    RecordingStream out;
    RecordingStream err;
    OutputWriter writer(out, err, true);
    writer.Write({"b: FAILED (3, no device): x"}, {"b: FAILED (3, no device): x"});
    EXPECT_EQ(out.written, "b: FAILED (3, no device): x\n");
    EXPECT_EQ(err.writes, 0);
}

TEST(OutputWriter, AStdoutThatCannotBeWrittenIsToldOnceAndEndsTheRunNotWritten) {
    RecordingStream out;
    out.failure = "No space left on device";
    RecordingStream err;
    OutputWriter writer(out, err, false);
    writer.Write({"a: 0x8074 = 2000 (0x7d0)"}, {});
    ASSERT_TRUE(writer.Lost());
    const std::string notice = err.written;
    EXPECT_NE(notice.find("standard output cannot be written: No space left on device\n"),
              std::string::npos)
        << notice;
    // Stdout is not tried again; the failures still reach stderr, the notice is not repeated.
    writer.Write({"b: FAILED (4, no answer): x"}, {"b: FAILED (4, no answer): x"});
    writer.WriteText("more");
    EXPECT_EQ(out.writes, 1);
    EXPECT_EQ(err.written, notice + "b: FAILED (4, no answer): x\n");
    for (const ExitCode code : kRunCodes) EXPECT_EQ(writer.Exit(code), ExitCode::NotWritten);
}

TEST(OutputWriter, TextGoesOutAsItStands) {
    RecordingStream out;
    RecordingStream err;
    OutputWriter writer(out, err, false);
    writer.WriteText("vorn-cli 1.0\n");
    writer.WriteText("");
    EXPECT_EQ(out.written, "vorn-cli 1.0\n");
    EXPECT_EQ(out.writes, 1);
    EXPECT_EQ(writer.Exit(ExitCode::Success), ExitCode::Success);
}

// A C stream whose writes go to `sink`, or fail with `error`, through a buffer large enough
// that a failure shows only when it is flushed, as with a full disk.
struct CookieTarget {
    std::string sink;
    int error = 0;
};

std::FILE* OpenCookie(CookieTarget& target) {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
        auto& to = *static_cast<CookieTarget*>(cookie);
        if (to.error != 0) {
            errno = to.error;
            return -1;
        }
        to.sink.append(data, size);
        return static_cast<ssize_t>(size);
    };
    std::FILE* file = fopencookie(&target, "w", functions);
    if (file) std::setvbuf(file, nullptr, _IOFBF, 4096);
    return file;
}

TEST(FileOutputStream, FlushesEveryWriteAndTellsAFailureThatShowsOnlyAtTheFlush) {
    CookieTarget good;
    std::FILE* goodFile = OpenCookie(good);
    ASSERT_NE(goodFile, nullptr);
    FileOutputStream goodStream(goodFile);
    EXPECT_EQ(goodStream.Write("a line\n"), std::nullopt);
    EXPECT_EQ(good.sink, "a line\n") << "still in the buffer";
    std::fclose(goodFile);

    CookieTarget full;
    full.error = ENOSPC;
    std::FILE* fullFile = OpenCookie(full);
    ASSERT_NE(fullFile, nullptr);
    FileOutputStream fullStream(fullFile);
    EXPECT_EQ(fullStream.Write("a line\n"), std::string(std::strerror(ENOSPC)));
    std::fclose(fullFile);
}

}  // namespace
}  // namespace vorn::cli
