/*
 * Starts the real command line program against simulator processes and checks three things for
 * each operation: exit status, printed lines and the frames the simulator logged. A simulator
 * keeps one log for its lifetime, so a test that runs the program several times expects the frames
 * of all those runs in sequence, each run beginning with its own connect. Received gives the bytes
 * of those frames for exact comparison, while PacingFaults judges the same log for timing. The
 * folder passed to RunCli is where relative file names land, so a test can prepare input there and
 * read back what the program wrote.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "LinePacing.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "comp/PointFile.h"
#include "comp/TableReport.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

// vorn-cli against vorn-sim in real time: each operation once on the real binary, the frames it
// sends as the simulator received them, paced as the window paces them, and the exit codes a
// production line reads. Everything else about the operations is checked without a port
// (tests/cli).
namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::CliOutcome;
using test::RunCli;
using test::SimLog;
using test::SimProcess;

// A table download paces two blocks of 1027 bytes out at 11 ms a byte; a busy machine's delays.
constexpr auto kDownloadPatience = 120s;

// Streamed into the checks, so a failed run shows its status and both outputs at the point of
// failure.
std::string Describe(const CliOutcome& outcome) {
    return "exit " + std::to_string(outcome.status) + "\nstdout:\n" + outcome.out + "stderr:\n" +
           outcome.err;
}

// Stream buffer iterators take every byte, white space included. A file that cannot be opened
// gives an empty vector, so callers that need the content check its size first.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file that already exists. Binary mode keeps line ends and table bytes as given.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The frames the simulator received, from the first on, as bytes.
std::vector<Bytes> Received(const SimLog& log) {
    // Drops all but the bytes of each frame, so the result can be compared with the expected
    // frames in a single check.
    std::vector<Bytes> frames;
    for (const test::SimRxFrame& frame : log.received) frames.push_back(frame.bytes);
    return frames;
}

// The connect of operations that need no configuration: a start request and the read of the unit's
// identity. test::ConnectFrames() stands for the longer connect, which also reads the parameter
// memory, as identify and the downloads do.
std::vector<Bytes> ConnectOnly() {
    return {test::Frame(cmd::StartRequest), test::ReadFrame(addr::UnitIdentity)};
}

// The simulator, started; the test stops where it could not start.
#define START(sim) ASSERT_TRUE((sim).Start()) << (sim).Error()

TEST(CliOnSim, IdentifiesTwoUnitsAtOnceWithOneJsonLineEach) {
    SimProcess scale;
    // The version goes in as 102030 and is expected back as 302010, its three pairs of digits in
    // reverse order.
    SimProcess resolution({"--unit-type", "5", "--ip-version", "102030"});
    START(scale);
    START(resolution);
    // One unit by its device, the other by its port number through the device format.
    const CliOutcome outcome =
        RunCli(scale.Folder(), {"identify", "--json", "--device", scale.LinkPath(), "--port",
                                std::to_string(resolution.PortNumber()), "--device-format",
                                resolution.DeviceFormat()});
    ASSERT_EQ(outcome.status, 0) << Describe(outcome);
    const std::vector<std::string> lines = outcome.Lines();
    ASSERT_EQ(lines.size(), 2u) << Describe(outcome);
    // The two units finish in no fixed order, so each line is found by its device. If none
    // matches, the empty string makes the checks below fail.
    const auto lineOf = [&](const std::string& device) {
        for (const std::string& line : lines)
            if (Contains(line, "{\"device\":\"" + device + "\",\"event\":\"result\"")) return line;
        return std::string();
    };
    const std::string first = lineOf(scale.LinkPath());
    const std::string second = lineOf(resolution.LinkPath());
    EXPECT_TRUE(Contains(first, "\"ok\":true,\"exit\":0,")) << first;
    EXPECT_TRUE(Contains(first,
                         "\"unitType\":1,\"presentation\":\"scale pitch\",\"tables\":true,"
                         "\"os\":\"051124\",\"ip\":\"010923\""))
        << first;
    EXPECT_TRUE(Contains(second,
                         "\"unitType\":5,\"presentation\":\"resolution\",\"tables\":true,"
                         "\"os\":\"051124\",\"ip\":\"302010\""))
        << second;
    // Each simulator must have seen exactly one connect, which shows that no frame meant for one
    // unit reached the other.
    for (const SimProcess* sim : {&scale, &resolution}) {
        const SimLog log = sim->ReadLog();
        EXPECT_EQ(Received(log), test::ConnectFrames()) << sim->LinkPath();
        EXPECT_EQ(test::PacingFaults(log), "") << sim->LinkPath();
    }
}

// A missing file gives no lines, which the caller sees as a wrong number of frames.
std::vector<std::string> LinesOfFile(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A frame log line without its time: "sent  WORDS  | HEX[  | gaps ms: ...]".
struct LoggedFrame {
    std::string direction;
    std::string words;
    std::string hex;
    // One entry for each byte sent: a figure in milliseconds, or "-" for a first byte after a
    // silent line. Stays empty for received frames.
    std::vector<std::string> gaps;
};

// Takes a line such as "T sent  start request  | 70  | gaps ms: -" apart. The time must be one
// word without spaces, as it is read with >> and dropped. What remains has its words at 2 and the
// first separator at 15, which gives the 13 characters "start request". The hex starts at 15 + 4 =
// 19 and ends at the gaps mark at 21, which gives "70".
LoggedFrame ParseFrameLine(const std::string& line) {
    LoggedFrame frame;
    std::istringstream in(line);
    std::string stamp;
    in >> stamp >> frame.direction;
    std::string rest;
    std::getline(in, rest);
    const std::size_t words = rest.find_first_not_of(' ');
    const std::size_t hex = rest.find("  | ");
    // Has to come before the substr calls, which would throw or cut wrongly on npos. A line
    // without the separator keeps its direction but has no words, so the test's comparisons fail
    // on it.
    if (words == std::string::npos || hex == std::string::npos) return frame;
    frame.words = rest.substr(words, hex - words);
    // The search starts behind the first separator, so it finds only a mark that follows the hex.
    // Without one, the hex runs to the end of the line.
    const std::size_t gaps = rest.find("  | gaps ms:", hex + 4);
    frame.hex =
        rest.substr(hex + 4, gaps == std::string::npos ? std::string::npos : gaps - hex - 4);
    if (gaps != std::string::npos) {
        // 12 is the length of "  | gaps ms:", so reading starts right behind the colon, and >>
        // splits the list at its spaces.
        std::istringstream gapList(rest.substr(gaps + 12));
        for (std::string gap; gapList >> gap;) frame.gaps.push_back(gap);
    }
    return frame;
}

TEST(CliOnSim, IdentifyWithAFrameLogWritesEveryFrameSentAndReceivedInTheToolsWords) {
    SimProcess sim;
    START(sim);
    const std::string log = sim.Folder() + "/frames-{unit}.log";
    // The {unit} of the log's name is filled with COM and the port number, so the name is known
    // only once the simulator has started.
    const std::string file =
        sim.Folder() + "/frames-COM" + std::to_string(sim.PortNumber()) + ".log";
    const CliOutcome outcome =
        RunCli(sim.Folder(), {"identify", "--frame-log", log, "--device", sim.LinkPath()});
    ASSERT_EQ(outcome.status, 0) << Describe(outcome);
    // Standard output still has just the result line; the frames go to the file alone.
    EXPECT_EQ(outcome.Lines().size(), 1u) << Describe(outcome);

    std::vector<LoggedFrame> sent;
    std::vector<LoggedFrame> received;
    // Where each frame's line stands in the file.
    std::vector<std::size_t> sentAt;
    std::vector<std::size_t> receivedAt;
    const std::vector<std::string> lines = LinesOfFile(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LoggedFrame frame = ParseFrameLine(lines[i]);
        if (frame.direction == "sent") {
            sent.push_back(frame);
            sentAt.push_back(i);
        } else if (frame.direction == "recv") {
            received.push_back(frame);
            receivedAt.push_back(i);
        } else {
            // Reports the line and carries on, so a single run shows each line that does not fit.
            ADD_FAILURE() << "not a frame line: " << lines[i];
        }
    }
    // What the connect of an identify sends, as the simulator received it, and what it answered.
    ASSERT_EQ(sent.size(), 3u) << outcome.out;
    EXPECT_EQ(sent[0].words, "start request");
    EXPECT_EQ(sent[0].hex, "70");
    EXPECT_EQ(sent[1].words, "register read 0x8804 (unit identity)");
    // The register address follows the command with its low byte first: 0x8804 is sent as 04 88.
    EXPECT_EQ(sent[1].hex, "6D 04 88");
    EXPECT_EQ(sent[2].words, "read parameter memory");
    // Every byte sent has its gap, each a figure in ms but a first byte after a silent line.
    for (const LoggedFrame& frame : sent) {
        // The hex has two digits a byte and a space between bytes, so n bytes take 3n - 1
        // characters: "6D 04 88" has 8, and (8 + 1) / 3 = 3 gaps.
        EXPECT_EQ(frame.gaps.size(), (frame.hex.size() + 1) / 3) << frame.words;
        for (const std::string& gap : frame.gaps)
            EXPECT_TRUE(gap == "-" || gap.find_first_not_of("0123456789.") == std::string::npos)
                << gap;
    }
    // Compares the simulator's own record with the longer connect, so the log is checked against
    // what really crossed the line.
    EXPECT_EQ(Received(sim.ReadLog()), test::ConnectFrames());

    ASSERT_EQ(received.size(), 3u) << outcome.out;
    EXPECT_EQ(received[0].words.rfind("identification, OS version ", 0), 0u) << received[0].words;
    EXPECT_EQ(received[1].words.rfind("register value 0x8804 (unit identity) = ", 0), 0u)
        << received[1].words;
    EXPECT_EQ(received[2].words, "memory block, 2048 bytes");
    EXPECT_EQ(received[2].hex.substr(0, 3), "A5 ");
    // Gaps belong to the program's own pacing, so lines for received frames carry none.
    for (const LoggedFrame& frame : received) EXPECT_TRUE(frame.gaps.empty()) << frame.words;
    // Each answer after the frame that asked for it.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(sentAt[i], receivedAt[i]) << sent[i].words;
}

TEST(CliOnSim, AFrameLogThatCannotBeWrittenEndsTheRunBeforeAnythingIsSent) {
    SimProcess sim;
    START(sim);
    const CliOutcome outcome = RunCli(
        sim.Folder(),
        {"identify", "--frame-log", "no-such-folder/frames.log", "--device", sim.LinkPath()});
    EXPECT_EQ(outcome.status, 7) << Describe(outcome);
    EXPECT_TRUE(Contains(outcome.err, "cannot open the frame log file no-such-folder/frames.log"))
        << Describe(outcome);
    // Not even the start request may go out: the log file is opened before the unit is spoken to.
    EXPECT_TRUE(sim.ReadLog().received.empty());
}

TEST(CliOnSim, WritesARegisterReadsItBackAndReadsItAgain) {
    SimProcess sim;
    START(sim);
    // Address and value are both read as hexadecimal, with or without 0x: 7D0 is 7 * 256 + 13 * 16
    // = 2000. The read below gives the same address without its prefix.
    const CliOutcome write =
        RunCli(sim.Folder(), {"write-register", "0x8074", "7D0", "--device", sim.LinkPath()});
    ASSERT_EQ(write.status, 0) << Describe(write);
    EXPECT_EQ(write.Lines(),
              std::vector<std::string>{sim.LinkPath() + ": wrote 0x8074 = 2000 (0x7d0), reads back "
                                                        "0x8074 = 2000 (0x7d0)"});
    const CliOutcome read =
        RunCli(sim.Folder(), {"read-register", "8074", "--device", sim.LinkPath()});
    ASSERT_EQ(read.status, 0) << Describe(read);
    EXPECT_EQ(read.Lines(), std::vector<std::string>{sim.LinkPath() + ": 0x8074 = 2000 (0x7d0)"});

    const SimLog log = sim.ReadLog();
    // Two runs in one log. The first connects, writes and reads the register back; the second
    // connects anew and reads once. Leaving out the second connect would make the comparison fail.
    std::vector<Bytes> expected = ConnectOnly();
    expected.push_back(test::WriteFrame(0x8074, 2000));
    expected.push_back(test::ReadFrame(0x8074));
    for (const Bytes& frame : ConnectOnly()) expected.push_back(frame);
    expected.push_back(test::ReadFrame(0x8074));
    EXPECT_EQ(Received(log), expected) << Describe(read);
    EXPECT_EQ(test::PacingFaults(log), "");
}

TEST(CliOnSim, SavesTheConfigurationAndDownloadsAChangedOneOnlyAfterYes) {
    SimProcess sim;
    START(sim);
    const std::string& device = sim.LinkPath();
    const std::string saved = sim.Folder() + "/unit.dat";
    const CliOutcome save = RunCli(sim.Folder(), {"save-config", "unit.dat", "--device", device});
    ASSERT_EQ(save.status, 0) << Describe(save);
    std::vector<std::uint8_t> file = ReadBytes(saved);
    // The file is the unit's parameter data with the unit type code as its last byte. Checking the
    // size here also guards the fixed offset written below.
    ASSERT_EQ(file.size(), 1025u);
    EXPECT_EQ(file.back(), 1) << "the unit type code";
    // Compared as diff compares: 0 when the file holds the unit's configuration, 1 when not.
    const CliOutcome same =
        RunCli(sim.Folder(), {"compare-config", "unit.dat", "--device", device});
    EXPECT_EQ(same.status, 0) << Describe(same);
    EXPECT_TRUE(Contains(same.out, device + ": the file holds the unit's configuration"))
        << Describe(same);

    // CN3's numerator in the file becomes 3000.
    le::Write32(std::span(file).subspan(0x74).first<4>(), 3000);
    WriteBytes(sim.Folder() + "/changed.dat", file);
    const CliOutcome compare =
        RunCli(sim.Folder(), {"compare-config", "changed.dat", "--device", device});
    // A difference is an answer, not a failure: the status is 1, but the error output must not say
    // FAILED.
    ASSERT_EQ(compare.status, 1) << Describe(compare);
    EXPECT_TRUE(Contains(compare.out, device + ": 1 setting differs")) << Describe(compare);
    EXPECT_FALSE(Contains(compare.err, "FAILED")) << Describe(compare);
    EXPECT_TRUE(Contains(compare.out, "Num. / Den.")) << Describe(compare);

    // Without --yes and with nothing to answer on, the question is a No, asked in the language
    // the run is given.
    for (const char* lang : {"ko", "en"}) {
        // Neither run is given --yes, and each must end with status 8, the code for a declined
        // question.
        const CliOutcome declined = RunCli(
            sim.Folder(), {"download-config", "changed.dat", "--lang", lang, "--device", device});
        EXPECT_EQ(declined.status, 8) << Describe(declined);
        const std::string asked = std::string(lang) == "en"
                                      ? "The loaded data will be applied to the device.\nProceed?"
                                      : "불러온 데이터를 Device에 적용합니다.\n진행하시겠습니까?";
        EXPECT_TRUE(Contains(declined.err, device + ": " + asked + " [y/N]")) << Describe(declined);
    }
    // Covers both declined runs at once, as the log holds everything since the simulator started.
    EXPECT_EQ(sim.ReadLog().ReceivedWith(cmd::BlockWrite).size(), 0u);

    // Marks how many frames the earlier runs left, so that the comparison and the pacing check
    // below look at the download alone.
    const std::size_t before = sim.ReadLog().received.size();
    const CliOutcome download =
        RunCli(sim.Folder(), {"download-config", "changed.dat", "--yes", "--device", device},
               kDownloadPatience);
    ASSERT_EQ(download.status, 0) << Describe(download);
    EXPECT_TRUE(Contains(download.out, device + ": Download Complete!! changed.dat"))
        << Describe(download);
    const SimLog log = sim.ReadLog();
    std::vector<Bytes> expected = test::ConnectFrames();
    // A view into file, not a copy, so file must not be resized while it is in use. It covers the
    // front of the file and leaves the type code out, as that is not sent.
    const std::span<const std::uint8_t, ParameterBlockSize> block(file.data(), ParameterBlockSize);
    // The first four bytes of the block go out ahead as a register write of their own, and then
    // again as part of the whole block. The order matters to the comparison.
    expected.push_back(test::WriteFrame(addr::ConnectorFlags, le::Read32(block.first<4>())));
    expected.push_back(test::BlockWriteFrame(addr::ParameterBase, block));
    const std::vector<Bytes> received = Received(log);
    EXPECT_EQ(
        std::vector<Bytes>(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
        expected);
    EXPECT_EQ(test::PacingFaults(log, before), "");

    // A fresh run reads the value back from the simulator, which shows the block was taken over
    // and not merely received.
    const CliOutcome read = RunCli(sim.Folder(), {"read-register", "8074", "--device", device});
    EXPECT_TRUE(Contains(read.out, ": 0x8074 = 3000 (0xbb8)")) << Describe(read);
}

// A slope of half a nanometre per micrometre from -300 mm to +300 mm.
std::string SlopePointFile() {
    // Gives 61 rows with values from -150000 to 150000, enough for a table with entries on both
    // sides of zero.
    PointList points;
    for (std::int32_t position = -300000; position <= 300000; position += 10000) {
        const auto k = static_cast<std::size_t>(points.count++);
        points.positions[k] = position;
        points.values[k] = position / 2;
    }
    return WritePointFile(points, RowOrder::AsListed);
}

TEST(CliOnSim, DownloadsCn2sTableInTwoPacedHalvesAndReadsTheSameTableMemoryBack) {
    SimProcess sim;
    START(sim);
    const std::string& device = sim.LinkPath();
    const std::string text = SlopePointFile();
    WriteBytes(sim.Folder() + "/slope.comp", std::vector<std::uint8_t>(text.begin(), text.end()));
    // The report and the table memory are asked for as files too, so that one run gives three
    // views of the same table to compare: the two files and the frames sent.
    const CliOutcome download = RunCli(sim.Folder(),
                                       {"download-table", "CN2", "slope.comp", "--yes", "--report",
                                        "report.comp", "--mem", "sent.mem", "--device", device},
                                       kDownloadPatience);
    ASSERT_EQ(download.status, 0) << Describe(download);
    EXPECT_TRUE(Contains(download.out, device + ": Download Complete!! CN2 table from slope.comp"))
        << Describe(download);

    // The two halves are the table memory the download leaves, CN2's lane with entries, and
    // the report lists the same entries.
    const std::vector<std::uint8_t> sent = ReadBytes(sim.Folder() + "/sent.mem");
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(TableMemorySize));
    TableEntries entries{};
    // The lanes alternate byte by byte: word i has CN1 at 2i and CN2 at 2i + 1. CN1's bytes must
    // all be 0 in a download for CN2. The cast restores the sign, so a stored 0xFE is the entry
    // -2.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(sent[2 * i], 0) << "CN1's lane at word " << i;
        entries[i] = static_cast<std::int8_t>(sent[2 * i + 1]);
    }
    // An all-zero table would pass the other comparisons just as well, so this makes sure that the
    // slope left real entries.
    EXPECT_GT(std::count_if(entries.begin(), entries.end(), [](std::int8_t e) { return e != 0; }),
              20);
    // Rebuilt from the bytes of the memory file, so the two files are shown to describe one table.
    const std::string report = WriteTableReport(entries);
    EXPECT_EQ(ReadBytes(sim.Folder() + "/report.comp"),
              std::vector<std::uint8_t>(report.begin(), report.end()));
    const SimLog log = sim.ReadLog();
    const std::vector<test::SimRxFrame> blocks = log.ReceivedWith(cmd::BlockWrite);
    ASSERT_EQ(blocks.size(), 2u);
    // A fixed-size view of sent, whose size was asserted above. Its first and last parts are the
    // two blocks, which must arrive in that order at the two half addresses.
    const std::span<const std::uint8_t, TableMemorySize> memory(sent.data(), TableMemorySize);
    EXPECT_EQ(blocks[0].bytes,
              test::BlockWriteFrame(addr::TableHalf0, memory.first<BlockWriteDataSize>()));
    EXPECT_EQ(blocks[1].bytes,
              test::BlockWriteFrame(addr::TableHalf1, memory.last<BlockWriteDataSize>()));
    EXPECT_EQ(test::PacingFaults(log), "") << test::PacingFaults(log);

    const CliOutcome read =
        RunCli(sim.Folder(), {"read-table", "back-{unit}.mem", "--device", device});
    ASSERT_EQ(read.status, 0) << Describe(read);
    // What was read back must equal the file saved before sending, byte for byte. That includes
    // CN1's lane, which the download left at zero.
    EXPECT_EQ(ReadBytes(sim.Folder() + "/back-COM5.mem"), sent);
}

TEST(CliOnSim, ADryRunBuildsAndWritesTheTableButSendsNoBlock) {
    SimProcess sim;
    START(sim);
    const std::string text = SlopePointFile();
    WriteBytes(sim.Folder() + "/slope.comp", std::vector<std::uint8_t>(text.begin(), text.end()));
    // No --yes is given, and the run still succeeds: with nothing to send there is no question to
    // decline.
    const CliOutcome dry =
        RunCli(sim.Folder(), {"download-table", "CN1", "slope.comp", "--dry-run", "--mem", "t.mem",
                              "--json", "--device", sim.LinkPath()});
    ASSERT_EQ(dry.status, 0) << Describe(dry);
    const std::vector<std::string> lines = dry.Lines();
    // One line for the table that was built and one for the result.
    ASSERT_EQ(lines.size(), 2u) << Describe(dry);
    EXPECT_TRUE(Contains(lines[0], "\"event\":\"table\",\"connector\":1,\"file\":\"slope.comp\""))
        << lines[0];
    EXPECT_TRUE(Contains(lines[1], "\"operation\":\"download-table\",\"ok\":true")) << lines[1];
    EXPECT_EQ(ReadBytes(sim.Folder() + "/t.mem").size(), static_cast<std::size_t>(TableMemorySize));
    // The connect still takes place, because the table is built with settings read from the unit.
    EXPECT_EQ(Received(sim.ReadLog()), test::ConnectFrames());
}

TEST(CliOnSim, ATableReportGivenAsThePointFileIsRefusedAndTheTableStays) {
    SimProcess sim;
    START(sim);
    // The report a download writes, under the name the man page gives it.
    TableEntries entries{};
    // One entry at each end of the table is enough for a report that is not empty.
    entries[0] = 3;
    entries[1023] = -2;
    const std::string report = WriteTableReport(entries);
    WriteBytes(sim.Folder() + "/axis-table.comp",
               std::vector<std::uint8_t>(report.begin(), report.end()));
    const CliOutcome refused = RunCli(sim.Folder(), {"download-table", "CN1", "axis-table.comp",
                                                     "--yes", "--device", sim.LinkPath()});
    // --yes answers the question but does not override a refusal. The status is 5, and the
    // simulator has seen nothing beyond the connect.
    EXPECT_EQ(refused.status, 5) << Describe(refused);
    EXPECT_TRUE(Contains(refused.out, "FAILED (5, refused): Point file error! (no points)"))
        << Describe(refused);
    EXPECT_EQ(Received(sim.ReadLog()), test::ConnectFrames());
}

TEST(CliOnSim, ResultsThatStdoutCannotTakeEndWithNotWritten) {
    SimProcess sim;
    START(sim);
    // On Linux each write to /dev/full fails as on a full disk, so the result line cannot be
    // delivered although the operation itself works.
    const CliOutcome read = test::RunCliWithStdout(
        sim.Folder(), "/dev/full", {"read-register", "8074", "--device", sim.LinkPath()});
    EXPECT_EQ(read.status, 7) << Describe(read);
    EXPECT_TRUE(Contains(read.err, "standard output cannot be written")) << Describe(read);
    // The register was read all the same: only its result was lost.
    std::vector<Bytes> expected = ConnectOnly();
    expected.push_back(test::ReadFrame(0x8074));
    EXPECT_EQ(Received(sim.ReadLog()), expected);

    // Help needs no unit, but its text is output like any other, so losing it ends with the same
    // status.
    const CliOutcome help = test::RunCliWithStdout(sim.Folder(), "/dev/full", {"--help"});
    EXPECT_EQ(help.status, 7) << Describe(help);
}

TEST(CliOnSim, StoresTheConfigurationClearsTheCountsAndWatchesThem) {
    SimProcess sim;
    START(sim);
    const std::string& device = sim.LinkPath();
    const CliOutcome store = RunCli(sim.Folder(), {"store-config", "--yes", "--device", device});
    ASSERT_EQ(store.status, 0) << Describe(store);
    EXPECT_TRUE(Contains(store.out, "Download Complete!!")) << Describe(store);

    // Runs without --yes and ends well, so clearing the counts asks no question, unlike storing
    // the configuration.
    const CliOutcome clear = RunCli(sim.Folder(), {"clear-counts", "--device", device});
    ASSERT_EQ(clear.status, 0) << Describe(clear);
    EXPECT_TRUE(Contains(clear.out, device + ": counts cleared: CN1 ")) << Describe(clear);

    const CliOutcome watch = RunCli(sim.Folder(), {"watch-counts", "--count", "3", "--interval",
                                                   "50", "--json", "--device", device});
    ASSERT_EQ(watch.status, 0) << Describe(watch);
    const std::vector<std::string> lines = watch.Lines();
    // Three count events and the closing result line.
    ASSERT_EQ(lines.size(), 4u) << Describe(watch);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(
            lines[i].rfind("{\"device\":\"" + device + "\",\"event\":\"counts\",\"counts\":[", 0),
            0u)
            << lines[i];
    }
    EXPECT_TRUE(Contains(lines[3], "\"reports\":3")) << lines[3];

    const SimLog log = sim.ReadLog();
    // Three runs, each with the short connect. Storing sends one command. Clearing writes 0 to two
    // registers and then polls once. Watching polls three times for --count 3, so a poll too many
    // at the end would fail the comparison.
    std::vector<Bytes> expected = ConnectOnly();
    expected.push_back(test::Frame(cmd::StoreConfiguration));
    for (const Bytes& frame : ConnectOnly()) expected.push_back(frame);
    expected.push_back(test::WriteFrame(addr::CountClear, 0));
    expected.push_back(test::WriteFrame(addr::UpdateAtOrigin, 0));
    expected.push_back(test::Frame(cmd::IdlePoll));
    for (const Bytes& frame : ConnectOnly()) expected.push_back(frame);
    for (int i = 0; i < 3; ++i) expected.push_back(test::Frame(cmd::IdlePoll));
    EXPECT_EQ(Received(log), expected);
    EXPECT_EQ(test::PacingFaults(log), "");
}

TEST(CliOnSim, WatchingEndsWellOnSigintAndATransferWithoutItsFinalReportFails) {
    // The option holds back the final report of a transfer. Watching does not depend on that
    // report, so the same simulator serves both halves of this test.
    SimProcess sim({"--no-final-progress"});
    START(sim);
    // Watching without --count runs until it is stopped, so the process is started and signalled
    // by hand where RunCli would wait for its end.
    test::CliProcess watch(sim.Folder());
    ASSERT_TRUE(watch.Start({"watch-counts", "--device", sim.LinkPath()}));
    // Two printed lines show that the program is up and polling before SIGINT arrives. A signal
    // sent earlier could hit it while still starting.
    ASSERT_TRUE(watch.WaitForLines(2)) << Describe(watch.Wait(0ms));
    watch.Signal(SIGINT);
    const CliOutcome watched = watch.Wait();
    EXPECT_EQ(watched.status, 0) << Describe(watched);
    EXPECT_TRUE(Contains(watched.Lines().back(), " position reports")) << Describe(watched);

    // The simulator takes the command but never reports the end, so the run stops at its timeout
    // with status 6, not with success.
    const CliOutcome store = RunCli(
        sim.Folder(), {"store-config", "--yes", "--timeout", "3", "--device", sim.LinkPath()});
    EXPECT_EQ(store.status, 6) << Describe(store);
    EXPECT_TRUE(Contains(store.out, "FAILED (6, transfer failed): Download Fail!! (no answer)"))
        << Describe(store);
}

TEST(CliOnSim, EachFailureHasItsExitCodeAndSeveralUnitsReportEachTheirOwn) {
    SimProcess sim;
    // Answers nothing from the start. The device opens all the same, which separates no answer (4)
    // from no device (3).
    SimProcess silent({"--silent-after", "0"});
    START(sim);
    START(silent);
    const std::string& folder = sim.Folder();
    const std::string missing = folder + "/no-such-device";

    const CliOutcome noDevice = RunCli(folder, {"identify", "--device", missing});
    EXPECT_EQ(noDevice.status, 3) << Describe(noDevice);
    EXPECT_TRUE(Contains(noDevice.out, missing + ": FAILED (3, no device): No device " + missing))
        << Describe(noDevice);
    // A reader of stdout alone (a file, a pipe) leaves the operator stderr to see it on.
    EXPECT_TRUE(Contains(noDevice.err, missing + ": FAILED (3, no device): No device " + missing))
        << Describe(noDevice);

    const CliOutcome noAnswer =
        RunCli(folder, {"identify", "--timeout", "1", "--device", silent.LinkPath()});
    EXPECT_EQ(noAnswer.status, 4) << Describe(noAnswer);

    // 100 bytes are far short of the 1025 of a saved configuration, so the file is refused and no
    // block is sent.
    WriteBytes(folder + "/short.dat", std::vector<std::uint8_t>(100, 0));
    const CliOutcome refused =
        RunCli(folder, {"download-config", "short.dat", "--yes", "--device", sim.LinkPath()});
    EXPECT_EQ(refused.status, 5) << Describe(refused);
    EXPECT_EQ(sim.ReadLog().ReceivedWith(cmd::BlockWrite).size(), 0u);

    const CliOutcome notWritten =
        RunCli(folder, {"save-config", "no-such-folder/unit.dat", "--device", sim.LinkPath()});
    EXPECT_EQ(notWritten.status, 7) << Describe(notWritten);

    // A command line without a unit fails before any device is opened. The message goes to the
    // error output, so a reader of standard output gets nothing to parse.
    const CliOutcome usage = RunCli(folder, {"identify"});
    EXPECT_EQ(usage.status, 2) << Describe(usage);
    EXPECT_TRUE(usage.out.empty());
    EXPECT_TRUE(Contains(usage.err, "no unit")) << Describe(usage);

    // A production line: every unit at once, one line each, the exit code says whether all did.
    const CliOutcome line = RunCli(
        folder, {"identify", "--timeout", "3", "--device", sim.LinkPath(), "--device", missing});
    // One unit succeeds and one has no device. Success does not hide the failure, and with a
    // single kind of failure the run takes that code, 3.
    EXPECT_EQ(line.status, 3) << Describe(line);
    ASSERT_EQ(line.Lines().size(), 2u) << Describe(line);
    const CliOutcome mixed = RunCli(
        folder, {"identify", "--timeout", "1", "--device", silent.LinkPath(), "--device", missing});
    // Here the units fail differently, one with 4 and one with 3. No single code fits both, so the
    // run ends with 1.
    EXPECT_EQ(mixed.status, 1) << Describe(mixed);
}

}  // namespace
}  // namespace vorn
