#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "link/BytePacer.h"
#include "protocol/FrameLog.h"
#include "protocol/FrameLogFile.h"
#include "protocol/Frames.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> Since(const FrameLog& log, std::uint64_t after) {
    std::vector<std::string> lines;
    log.ForEachSince(after, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

const std::vector<std::uint8_t> Progress12 = {0x0C, 0x00};

TEST(FrameLog, LinesCarryTheTimeTheWordsAndTheHex) {
    FakeClock clock;
    FrameLog log(clock.source());
    clock.advance(1234ms);
    log.FrameQueued(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 1000));
    clock.advance(2s);
    log.FrameCut(rsp::ProgressReport, Progress12);
    EXPECT_EQ(Since(log, 0),
              (std::vector<std::string>{
                  "     1.234 sent  register write 0x8074 = 1000  | 73 74 80 E8 03 00 00",
                  "     3.234 recv  progress report 12  | AC 0C 00"}));
}

TEST(FrameLog, TheRingKeepsTheLastLinesAndReadersTakeOnlyWhatIsNew) {
    FakeClock clock;
    FrameLog log(clock.source(), 3);
    for (int k = 0; k < 5; ++k) {
        log.FrameCut(rsp::ProgressReport,
                     std::vector<std::uint8_t>{static_cast<std::uint8_t>(k), 0x00});
    }
    EXPECT_EQ(log.Written(), 5u);
    const std::vector<std::string> all = Since(log, 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[0].find("progress report 2"), std::string::npos);
    EXPECT_NE(all[2].find("progress report 4"), std::string::npos);

    const std::uint64_t seen = log.Written();
    EXPECT_TRUE(Since(log, seen).empty());
    log.FrameCut(rsp::ProgressReport, Progress12);
    const std::vector<std::string> fresh = Since(log, seen);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0].find("progress report 12"), std::string::npos);
    // A reader further behind than the ring is long gets what the ring still holds.
    EXPECT_EQ(Since(log, 1).size(), 3u);
}

// Each held line with its number and whether it is an idle link's own traffic, which the frame
// log window can leave out; the count of held lines follows the ring, by lines and by bytes.
TEST(FrameLog, HeldLinesCarryTheirNumbersAndWhetherTheyAreThePolling) {
    struct Row {
        const char* name;
        bool sent;
        std::uint8_t code;
        std::vector<std::uint8_t> payload;
        bool polling;
    };
    const std::vector<Row> rows{
        {"idle poll", true, cmd::IdlePoll, {}, true},
        {"position report", false, rsp::PositionReport,
         std::vector<std::uint8_t>(rsp::PositionReportLength, 0x01), true},
        {"start request", true, cmd::StartRequest, {}, false},
        {"register read", true, cmd::RegisterRead, {0x04, 0x88}, false},
        {"progress report", false, rsp::ProgressReport, Progress12, false},
        {"register value", false, rsp::RegisterValue, {0x74, 0x80, 0x01, 0x00, 0x00, 0x00}, false},
    };
    FakeClock clock;
    const auto write = [&rows](FrameLog& log) {
        for (const Row& row : rows) {
            if (row.sent) {
                log.FrameQueued(row.code, row.payload);
            } else {
                log.FrameCut(row.code, row.payload);
            }
        }
    };
    FrameLog log(clock.source());
    write(log);
    std::vector<std::uint64_t> numbers;
    log.ForEachLineSince(0, [&](std::uint64_t number, const std::string& line, bool polling) {
        ASSERT_LT(number, rows.size());
        const Row& row = rows[static_cast<std::size_t>(number)];
        SCOPED_TRACE(row.name);
        EXPECT_NE(line.find(row.name), std::string::npos) << line;
        EXPECT_EQ(polling, row.polling);
        numbers.push_back(number);
    });
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(log.Oldest(), 0u);
    EXPECT_EQ(log.HeldLines(), rows.size());

    // A ring of four keeps the last four, numbered as they were written.
    FrameLog ring(clock.source(), 4);
    write(ring);
    EXPECT_EQ(ring.Oldest(), 2u);
    EXPECT_EQ(ring.HeldLines(), 4u);
    const auto numbersSince = [&ring](std::uint64_t after) {
        std::vector<std::uint64_t> taken;
        ring.ForEachLineSince(after, [&](std::uint64_t number, const std::string&, bool) {
            taken.push_back(number);
        });
        return taken;
    };
    EXPECT_EQ(numbersSince(0), (std::vector<std::uint64_t>{2, 3, 4, 5}));
    EXPECT_EQ(numbersSince(4), (std::vector<std::uint64_t>{4, 5}));
    EXPECT_TRUE(numbersSince(6).empty());
}

// A tight byte budget drops the oldest lines before the ring is full: the held count says so.
// Each line stores at least its frame's three bytes, so the count cannot fall below them.
TEST(FrameLog, HeldLinesFollowTheByteBudget) {
    FakeClock clock;
    FrameLog log(clock.source(), 100, 20);
    for (int k = 0; k < 10; ++k) log.FrameCut(rsp::ProgressReport, Progress12);
    std::size_t held = 0;
    log.ForEachSince(0, [&](const std::string& line) {
        ++held;
        EXPECT_EQ(line, "     0.000 recv  progress report 12  | AC 0C 00");
    });
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, 10u);
    EXPECT_EQ(log.HeldLines(), held);
    EXPECT_EQ(log.Oldest(), 10u - held);
    EXPECT_LE(held * (1 + Progress12.size()), log.HeldBytes());
    EXPECT_LE(log.HeldBytes(), 20u);
}

TEST(FrameLog, EveryLineGoesToTheSinkOnceAsItIsWritten) {
    FakeClock clock;
    FrameLog log(clock.source(), 2);
    std::vector<std::string> sunk;
    log.SetLineSink([&](const std::string& line) { sunk.push_back(line); });
    log.FrameQueued(cmd::IdlePoll, {});
    log.FrameCut(rsp::ProgressReport, Progress12);
    log.FrameQueued(cmd::StartRequest, {});
    ASSERT_EQ(sunk.size(), 3u);
    EXPECT_NE(sunk[0].find("idle poll"), std::string::npos);
    EXPECT_EQ(Since(log, 0), (std::vector<std::string>{sunk[1], sunk[2]}));
}

// The pacer on the fake clock, its writes told to the log, as the port wires them.
struct PacedLog {
    FakeClock clock;
    FrameLog log{clock.source()};
    BytePacer pacer{clock.source()};

    PacedLog() {
        log.TrackWrites(true);
        pacer.SetWriteObserver(
            [this](std::uint8_t byte, std::optional<BytePacer::Clock::duration> gap) {
                log.ByteWritten(byte, gap);
            });
    }
    void Queue(std::uint8_t code, std::span<const std::uint8_t> payload) {
        log.FrameQueued(code, payload);
        std::vector<std::uint8_t> frame{code};
        frame.insert(frame.end(), payload.begin(), payload.end());
        pacer.Hand(frame);
    }
    // Writes every waiting byte as soon as it is due, plus `late` after the due time.
    void WriteAll(std::chrono::microseconds late = 0us) {
        while (const auto until = pacer.UntilDue()) {
            clock.advance(*until + late);
            pacer.Wrote();
        }
    }
};

TEST(FrameLog, ASentFrameIsWrittenOnceItsLastByteHasGoneWithTheGapBeforeEachByte) {
    PacedLog line;
    line.Queue(cmd::RegisterRead, BuildRegisterRead(0x8074));
    EXPECT_EQ(line.log.Written(), 0u);
    line.WriteAll(500us);
    ASSERT_EQ(line.log.Written(), 1u);
    // The first byte follows no write; the others are the pacer's gap plus the lateness, and the
    // line is stamped when the last one went, 0.5 + 2 x 11.5 ms after the queueing.
    EXPECT_EQ(Since(line.log, 0)[0],
              "     0.023 sent  register read 0x8074  | 6D 74 80  | gaps ms: - 11.5 11.5");

    // After a pause the next byte is due at once: its gap is the pause.
    line.clock.advance(2s);
    line.Queue(cmd::IdlePoll, {});
    line.WriteAll();
    EXPECT_EQ(Since(line.log, 1)[0], "     2.023 sent  idle poll  | 71  | gaps ms: 2000.0");
}

TEST(FrameLog, BytesThatNeverLeaveAreToldWhenALaterFrameGoesOut) {
    PacedLog line;
    line.Queue(cmd::RegisterRead, BuildRegisterRead(0x8074));
    line.clock.advance(1ms);
    line.pacer.Wrote();
    // The rest of the read is dropped, a store configuration never reaches the pacer (a closed
    // port), then an idle poll goes out.
    line.pacer.Drop();
    line.log.FrameQueued(cmd::StoreConfiguration, {});
    line.Queue(cmd::IdlePoll, {});
    line.WriteAll();
    const std::vector<std::string> lines = Since(line.log, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("register read 0x8074 (cut short after 1 of 3 bytes)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("store configuration (not written)  | 76"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("idle poll  | 71  | gaps ms:"), std::string::npos) << lines[2];
}

TEST(FrameLog, WithoutTrackedWritesASentFrameIsWrittenWhenQueued) {
    FakeClock clock;
    FrameLog log(clock.source());
    log.FrameQueued(cmd::IdlePoll, {});
    log.ByteWritten(cmd::IdlePoll, 11ms);
    ASSERT_EQ(Since(log, 0), (std::vector<std::string>{"     0.000 sent  idle poll  | 71"}));
}

TEST(FrameLog, TheFileGetsEachLineAppendedAsItIsWritten) {
    std::random_device random;
    const auto path = std::filesystem::temp_directory_path() /
                      ("vorn-frame-log-" + std::to_string(random()) + std::to_string(random()));
    {
        std::ofstream before(path);
        before << "an earlier run\n";
    }
    const auto contents = [&] {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    FakeClock clock;
    FrameLog log(clock.source());
    FrameLogFile file;
    ASSERT_TRUE(file.Open(path.string()));
    log.SetLineSink([&file](const std::string& line) { file.Append(line); });
    log.FrameQueued(cmd::IdlePoll, {});
    // On the disk before the next frame, and after what was there.
    EXPECT_EQ(contents(), "an earlier run\n     0.000 sent  idle poll  | 71\n");
    log.FrameCut(rsp::ProgressReport, Progress12);
    EXPECT_EQ(contents(),
              "an earlier run\n     0.000 sent  idle poll  | 71\n"
              "     0.000 recv  progress report 12  | AC 0C 00\n");
    std::filesystem::remove(path);

    FrameLogFile nowhere;
    EXPECT_FALSE(nowhere.Open((path / "no-such-folder" / "frames.log").string()));
}

}  // namespace
}  // namespace vorn
