/*
 * Sends events through a real temporary file: sim::EventLog writes them as text lines, SimLog
 * reads them back, and the fields are compared with what went in. The tests with a cap reopen the
 * same path under several limits and mostly read the raw text, so order, size and whole lines are
 * judged without the parser. The last part builds read times by hand and passes them to SpanFaults
 * and PacingFaults, where an empty result means the bytes were paced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "EventLog.h"
#include "LinePacing.h"
#include "SimLog.h"
#include "TestFrames.h"
#include "wire/Codes.h"

// vorn-sim's log as the simulator writes it and the tests read it back, and what the tests make
// of the times in it.
namespace vorn::test {
namespace {

using std::chrono::microseconds;

// Gives each test a log file of its own, opened without a cap before the body runs and removed
// afterwards. The tests read the file while m_log is still in use, so they depend on an event
// being in the file by the time its call returns.
class SimLogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() /
                 ("vorn-sim-log-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        ASSERT_TRUE(m_log.Open(m_path.string(), 0));
    }
    void TearDown() override {
        // The overload taking an error_code does not throw on a file system error, so a failed
        // removal cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    std::filesystem::path m_path;
    sim::EventLog m_log;
};

TEST_F(SimLogFile, EveryEventTheSimulatorWritesIsReadBack) {
    const Bytes write = WriteFrame(0x8074, 3);
    // No byte came before this frame, so it has no gap: the nullopt is read back as a minGapUs of
    // -1.
    m_log.FrameReceived({Frame(cmd::StartRequest), std::nullopt, 120, 120});
    m_log.FrameReceived({write, 10'512, 30'000, 96'250});
    m_log.PacingViolation(9'321, 0x71);
    m_log.LateRead(7'900, 12'150, 0x52);
    m_log.UnknownByte(0x41);
    m_log.FrameSent(rsp::RegisterValue, rsp::RegisterValueLength);
    // One byte less than the full length shows that the log records the length it is given and
    // does not derive it from the code.
    m_log.FrameSent(rsp::Identification, rsp::IdentificationLength - 1);
    m_log.Cable(false);
    m_log.Cable(true);
    m_log.Note("FAULT", "stray byte 00 before ae");
    // The third argument is the late reads and the fourth the smallest gap, while the line prints
    // them the other way round. The three late reads are the caller's figure, although only one
    // was logged above; tx_frames=2 comes from the two FrameSent calls.
    const std::string totals = m_log.Totals(8, 1, 3, 0);

    const SimLog log = SimLog::ReadFile(m_path.string());
    ASSERT_EQ(log.received.size(), 2u);
    EXPECT_EQ(log.received[0].bytes, Frame(cmd::StartRequest));
    EXPECT_EQ(log.received[0].minGapUs, -1);
    EXPECT_EQ(log.received[0].firstUs, 120);
    EXPECT_EQ(log.received[0].lastUs, 120);
    EXPECT_EQ(log.received[1].bytes, write);
    EXPECT_EQ(log.received[1].minGapUs, 10'512);
    EXPECT_EQ(log.received[1].firstUs, 30'000);
    EXPECT_EQ(log.received[1].lastUs, 96'250);
    ASSERT_EQ(log.violations.size(), 1u);
    EXPECT_EQ(log.violations[0].gapUs, 9'321);
    EXPECT_EQ(log.violations[0].byte, 0x71);
    ASSERT_EQ(log.lateReads.size(), 1u);
    EXPECT_EQ(log.lateReads[0].gapUs, 7'900);
    EXPECT_EQ(log.lateReads[0].beforeUs, 12'150);
    EXPECT_EQ(log.lateReads[0].byte, 0x52);
    ASSERT_EQ(log.sent.size(), 2u);
    EXPECT_EQ(log.sent[0].code, rsp::RegisterValue);
    EXPECT_EQ(log.sent[0].length, rsp::RegisterValueLength);
    EXPECT_EQ(log.sent[1].length, rsp::IdentificationLength - 1);
    EXPECT_EQ(log.SentCount(rsp::RegisterValue), 1u);
    ASSERT_EQ(log.cable.size(), 2u);
    EXPECT_FALSE(log.cable[0].plugged);
    EXPECT_TRUE(log.cable[1].plugged);
    // Unknown bytes have no list of their own and share the notes, in the order written. Each note
    // keeps its leading word but loses the time in front of it.
    EXPECT_EQ(log.notes,
              (std::vector<std::string>{"UNKNOWN byte=41", "FAULT stray byte 00 before ae"}));
    ASSERT_TRUE(log.totals.has_value());
    EXPECT_EQ(log.totals->rxBytes, 8u);
    EXPECT_EQ(log.totals->violations, 1u);
    EXPECT_EQ(log.totals->minGapUs, 0);
    EXPECT_EQ(log.totals->txFrames, 2u);
    EXPECT_EQ(log.totals->lateReads, 3u);
    EXPECT_EQ(totals, "TOTAL rx_bytes=8 violations=1 min_gap_us=0 tx_frames=2 late_reads=3");
}

// A file that cannot be opened also gives empty text, so a test that must tell a missing file from
// an empty one has to ask the file system.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only text closed by a newline becomes a line. For "a\nb\n" the search starts at 0, 2 and then 4,
// which is the size, so the check below passes; a half-written last line would leave it short.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    EXPECT_EQ(from, text.size()) << "a line without its end";
    return lines;
}

// The log with a cap: whole lines, the newest in FILE, the ones before them in FILE.1, and no
// more than one older file.
class CappedSimLog : public SimLogFile {
  protected:
    std::filesystem::path Older() const { return sim::EventLog::OlderFile(m_path.string()); }
    // The base class knows only m_path, so the older file has to be removed here first.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(Older(), ignored);
        SimLogFile::TearDown();
    }
};

TEST_F(CappedSimLog, MovesAFullFileAsideAndKeepsOnlyTheNewestEventsInTwoFiles) {
    struct Case {
        std::uint64_t limit;
        int events;
    };
    // Each line "<ms> UNKNOWN byte=<hex>" is some 20 bytes: a few lines, many, one per file.
    for (const Case c : {Case{200, 25}, Case{1000, 300}, Case{10, 5}}) {
        SCOPED_TRACE(c.limit);
        ASSERT_TRUE(m_log.Open(m_path.string(), c.limit));
        // The byte is the event's number modulo 256, which lets the checks below tell from a line
        // which event it was.
        for (int i = 0; i < c.events; ++i) m_log.UnknownByte(static_cast<std::uint8_t>(i));
        const std::vector<std::string> newer = LinesOf(ReadText(m_path));
        const std::vector<std::string> older = LinesOf(ReadText(Older()));
        ASSERT_FALSE(newer.empty());
        ASSERT_FALSE(older.empty()) << "the file reached its cap";
        for (const auto& file : {m_path, Older()}) {
            const auto size = std::filesystem::file_size(file);
            // A line longer than the cap stands alone in its file.
            EXPECT_TRUE(size <= c.limit || LinesOf(ReadText(file)).size() == 1) << size;
        }
        // The last events, in order and whole: FILE.1's run on into FILE's.
        std::vector<std::string> kept = older;
        kept.insert(kept.end(), newer.begin(), newer.end());
        // Keeps the event number computed below from going negative.
        ASSERT_LE(kept.size(), static_cast<std::size_t>(c.events));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            // The kept lines must be the last events. With the cap of 10, each line fills a file
            // alone, so two of five events remain: k = 0 gives event 3 and k = 1 gives event 4.
            const int event = c.events - static_cast<int>(kept.size()) + static_cast<int>(k);
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(event & 0xFF));
            EXPECT_NE(kept[k].find(std::string(" UNKNOWN byte=") + hex), std::string::npos)
                << kept[k];
        }
        // Opening again starts afresh: the older file of the run before goes.
        ASSERT_TRUE(m_log.Open(m_path.string(), c.limit));
        EXPECT_FALSE(std::filesystem::exists(Older()));
        EXPECT_EQ(ReadText(m_path), "");
    }
    EXPECT_FALSE(std::filesystem::exists(m_path.string() + ".2"));
}

TEST_F(CappedSimLog, WithoutACapOrBelowItTheLogStaysInOneFile) {
    // A cap of 0 means none. The other, 1 MiB, is far above the roughly 10 KB that 500 lines take.
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1} << 20}) {
        ASSERT_TRUE(m_log.Open(m_path.string(), limit));
        for (int i = 0; i < 500; ++i) m_log.UnknownByte(0x41);
        m_log.Totals(1, 0, 0, std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(Older())) << limit;
        const SimLog log = SimLog::ReadFile(m_path.string());
        EXPECT_EQ(log.notes.size(), 500u) << limit;
        EXPECT_TRUE(log.totals.has_value()) << limit;
    }
}

// Only the first line counts. The second has a byte that is not hex, the third lacks its length,
// and the fourth has no newline: its last_us=2 may be the start of a longer number.
TEST(SimLogParse, ALineStillBeingWrittenAndForeignLinesAreSkipped) {
    const SimLog log = SimLog::Parse(
        "5 RX 71 mingap_us=12000 first_us=5000 last_us=5000\n"
        "6 RX 71 zz mingap_us=1 first_us=1 last_us=1\n"
        "7 TX ae\n"
        "8 RX 71 mingap_us=12000 first_us=20000 last_us=2");
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].firstUs, 5000);
    EXPECT_TRUE(log.sent.empty());
}

// Stretches of one byte each, read at these milliseconds.
std::vector<ReadStretch> BytesReadAt(const std::vector<double>& ms) {
    std::vector<ReadStretch> stretches;
    for (const double at : ms) {
        const microseconds us(static_cast<std::int64_t>(at * 1000));
        // One byte from one read begins and ends at the same time.
        stretches.push_back({us, us, 1});
    }
    return stretches;
}

struct SpanCase {
    const char* name;
    std::vector<ReadStretch> stretches;
    bool paced;
};

class LinePacingSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(LinePacingSpans, TellBytesSentTooCloseFromLateReads) {
    EXPECT_EQ(SpanFaults(GetParam().stretches).empty(), GetParam().paced)
        << SpanFaults(GetParam().stretches);
}

// Paced(3, 11, 500) gives 500, 511 and 522.
std::vector<double> Paced(int n, double gapMs, double fromMs = 0) {
    std::vector<double> at;
    for (int i = 0; i < n; ++i) at.push_back(fromMs + i * gapMs);
    return at;
}

// Delaying byte 1 of 0, 10, 20, 30 by 15 ms gives 0, 25, 25, 30: byte 2 is read together with it,
// byte 3 is unaffected. The times must ascend, since the loop stops at the first later one.
std::vector<double> WithLateRead(std::vector<double> at, std::size_t byte, double lateMs) {
    at[byte] += lateMs;
    // A late read delivers the bytes that came meanwhile with it.
    for (std::size_t i = byte + 1; i < at.size() && at[i] < at[byte]; ++i) at[i] = at[byte];
    return at;
}

// Joins the times without shifting them, so the caller must start the second run late enough to
// keep them ascending.
std::vector<double> Then(std::vector<double> at, const std::vector<double>& more) {
    at.insert(at.end(), more.begin(), more.end());
    return at;
}

// The figures follow the tolerance: reads a little less late than it are allowed, bursts that
// take more than it off a run are not.
constexpr double kToleranceMs = static_cast<double>(kLateReadTolerance.count());
constexpr double kLateMs = kToleranceMs - 5;
// With a tolerance of 40 ms, say, this is 6 bytes: five gaps that should take 50 ms take none,
// which is more than the tolerance forgives.
constexpr int kBurst = static_cast<int>(kToleranceMs / 10) + 2;

// The burst at 99 ms falls on the last of the ten paced bytes before it, and pacing resumes at
// 110. The fast pacer loses only 2 ms a gap, so it needs a long run to be caught: for a tolerance
// of 40 ms, 42 bytes have 41 gaps and lose 82 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePacingSpans,
    ::testing::Values(
        SpanCase{"paced", BytesReadAt(Paced(40, 11)), true},
        // A late read shortens the gaps after it, and shortens none of the spans past it.
        SpanCase{"one_late_read", BytesReadAt(WithLateRead(Paced(40, 11), 7, kLateMs)), true},
        SpanCase{"late_reads_here_and_there",
                 BytesReadAt(WithLateRead(WithLateRead(Paced(60, 10), 3, kLateMs), 30, kLateMs)),
                 true},
        SpanCase{"pauses_between", BytesReadAt(Then(Paced(10, 11), Paced(10, 11, 500))), true},
        // A frame written at once, a burst among paced bytes, a pacer a little fast.
        SpanCase{"frame_written_at_once",
                 {{microseconds(0), microseconds(0), static_cast<std::size_t>(kBurst)}},
                 false},
        SpanCase{"burst_among_paced_bytes",
                 BytesReadAt(Then(Then(Paced(10, 11), std::vector<double>(kBurst, 99)),
                                  Paced(10, 11, 110))),
                 false},
        SpanCase{"fast_pacer", BytesReadAt(Paced(static_cast<int>(kToleranceMs) + 2, 8)), false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(LinePacing, TheSimulatorsFramesAreItsStretches) {
    // A register write of seven bytes: six gaps of 10 ms at least, less the tolerance.
    const std::int64_t shortest = 60'000 - microseconds(kLateReadTolerance).count();
    SimLog log;
    log.received.push_back({.ms = 0, .bytes = Frame(cmd::StartRequest), .firstUs = 0, .lastUs = 0});
    log.received.push_back({.ms = 100,
                            .bytes = WriteFrame(0x8000, 1),
                            .firstUs = 100'000,
                            .lastUs = 100'000 + shortest + 1'000});
    EXPECT_EQ(PacingFaults(log), "");
    EXPECT_EQ(PacingFaults(log, 1), "");
    // Moves the end of the write from 1 ms above the shortest allowed span to 1 ms below it, so
    // the limit is tested closely from both sides.
    log.received.back().lastUs = 100'000 + shortest - 1'000;
    EXPECT_NE(PacingFaults(log, 1), "");
    EXPECT_NE(PacingFaults(log), "");
}

}  // namespace
}  // namespace vorn::test
