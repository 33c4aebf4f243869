#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "LineClient.h"
#include "Patience.h"
#include "SimProcess.h"
#include "TestFrames.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

// vorn-sim's default versions.
const Bytes kIdentification = IdentificationFrame(0x241105, 0x230901);

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

TEST(SimBinary, AnswersOverThePseudoTerminalAndSurvivesAReopen) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();

    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);
    ASSERT_TRUE(line.WritePaced(ReadFrame(addr::UnitIdentity)));
    // The codes of 0x8004 (x800, c. 181ns) and unit type 1.
    EXPECT_EQ(line.Read(7, kPatience), RegisterValueFrame(addr::UnitIdentity, 0x00010013));

    // The tool closes its port and opens it again: the unit is still there.
    line.Close();
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);

    // Three bytes in one write reach the unit without a gap: whatever the gap before them made
    // up for, it cannot make up for two.
    std::this_thread::sleep_for(15ms);
    ASSERT_TRUE(line.WriteTogether(Bytes{cmd::IdlePoll, cmd::IdlePoll, cmd::IdlePoll}));
    EXPECT_EQ(line.Read(63, kPatience).size(), 63u);
    ASSERT_TRUE(sim.WaitForLog(
        [](const SimLog& log) {
            return !log.violations.empty() && log.violations.back().byte == cmd::IdlePoll;
        },
        kPatience));

    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(Exists(sim.LinkPath())) << "the link goes with the simulator";
    const SimLog log = sim.ReadLog();
    // The third poll came in the read of the first two; the second is a late read or, after a
    // gap too short to make up for it, a violation as well.
    ASSERT_FALSE(log.violations.empty());
    EXPECT_EQ(log.violations.back().byte, cmd::IdlePoll);
    EXPECT_EQ(log.violations.back().gapUs, 0);
    for (const SimLateRead& late : log.lateReads) {
        EXPECT_LT(late.gapUs, 10'000);
        EXPECT_GE(late.beforeUs + late.gapUs, 20'000);
    }
    ASSERT_EQ(log.ReceivedWith(cmd::StartRequest).size(), 2u);
    EXPECT_EQ(log.ReceivedWith(cmd::StartRequest)[0].minGapUs, -1)
        << "the first byte ever has no gap";
    ASSERT_EQ(log.ReceivedWith(cmd::RegisterRead).size(), 1u);
    const SimRxFrame read = log.ReceivedWith(cmd::RegisterRead)[0];
    EXPECT_EQ(read.bytes, ReadFrame(addr::UnitIdentity));
    EXPECT_GE(read.minGapUs, 0);
    EXPECT_LE(read.firstUs, read.lastUs);
    EXPECT_EQ(log.SentCount(rsp::Identification), 2u);
    EXPECT_EQ(log.SentCount(rsp::PositionReport), 3u);
    ASSERT_TRUE(log.totals);
    EXPECT_EQ(log.totals->rxBytes, 8u);
    EXPECT_EQ(log.totals->violations, log.violations.size());
    EXPECT_EQ(log.totals->lateReads, log.lateReads.size());
    EXPECT_EQ(log.totals->minGapUs, 0);
    EXPECT_EQ(log.totals->txFrames, 6u);
    EXPECT_NE(sim.Output().find(
                  "TOTAL rx_bytes=8 violations=" + std::to_string(log.violations.size()) + " "),
              std::string::npos)
        << sim.Output();
    EXPECT_NE(sim.Output().find(" late_reads=" + std::to_string(log.lateReads.size())),
              std::string::npos)
        << sim.Output();
}

TEST(SimBinary, APulledCableHangsUpAndAPluggedOneIsAFreshDevice) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));

    ASSERT_TRUE(sim.PullCable()) << sim.Error();
    EXPECT_FALSE(Exists(sim.LinkPath()));
    EXPECT_TRUE(line.Read(1, 1s).empty()) << "the port sees a hang-up";

    ASSERT_TRUE(sim.PlugCable()) << sim.Error();
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);
    EXPECT_EQ(sim.Stop(), 0);
}

// Left running, the simulator keeps its log bounded: once the file would pass --log-limit it
// moves to FILE.1 and starts afresh, so there are never more than the two.
TEST(SimBinary, CapsItsLogAndKeepsOneOlderFile) {
    constexpr std::uintmax_t kLimit = 400;
    SimProcess sim({"--log-limit", std::to_string(kLimit)});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    // Each exchange logs a frame received and one sent, some 60 bytes.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
        ASSERT_EQ(line.Read(9, kPatience), kIdentification);
    }
    EXPECT_EQ(sim.Stop(), 0);
    const std::string older = sim.LogPath() + ".1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_FALSE(std::filesystem::exists(sim.LogPath() + ".2"));
    for (const std::string& file : {sim.LogPath(), older})
        EXPECT_LE(std::filesystem::file_size(file), kLimit) << file;
    // The newest events and the totals in FILE, the ones just before them in FILE.1.
    const SimLog newest = sim.ReadLog();
    ASSERT_TRUE(newest.totals.has_value());
    EXPECT_EQ(newest.totals->rxBytes, 20u);
    const SimLog before = SimLog::ReadFile(older);
    EXPECT_FALSE(before.received.empty());
    EXPECT_FALSE(before.totals.has_value());
    EXPECT_LT(before.received.size() + newest.received.size(), 20u) << "the oldest are gone";
}

// A tool that locks its port (as QSerialPort does) and dies without unlocking it: a serial
// adapter forgets the lock with its last close, so the next tool can open the port.
TEST(SimBinary, ALockedPortIsFreedWhenItsToolGoes) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const auto locked = [](int fd) {
        int state = 0;
        return ::ioctl(fd, TIOCGEXCL, &state) == 0 && state != 0;
    };

    const int port = ::open(sim.LinkPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(port, 0);
    ASSERT_EQ(::ioctl(port, TIOCEXCL), 0);
    // A whole exchange while the port is open: the lock stays with it.
    const std::uint8_t start = cmd::StartRequest;
    ASSERT_EQ(::write(port, &start, 1), 1);
    std::vector<std::uint8_t> answer(kIdentification.size());
    std::size_t got = 0;
    const auto answerDue = std::chrono::steady_clock::now() + kPatience;
    while (got < answer.size() && std::chrono::steady_clock::now() < answerDue) {
        const ssize_t n = ::read(port, answer.data() + got, answer.size() - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(answer, kIdentification);
    EXPECT_TRUE(locked(port));
    ::close(port);  // no TIOCNXCL: the tool was killed

    // An unprivileged opener is refused while the lock lasts; a privileged one sees it.
    bool freed = false;
    const auto freedDue = std::chrono::steady_clock::now() + kPatience;
    while (!freed && std::chrono::steady_clock::now() < freedDue) {
        const int next = ::open(sim.LinkPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (next >= 0) {
            freed = !locked(next);
            ::close(next);
        }
        if (!freed) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(freed) << "the port stays locked after its tool is gone";

    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);
    EXPECT_EQ(sim.Stop(), 0);
}

// The faults of a long run, switched while the simulator runs: a control file read on SIGHUP.
TEST(SimBinary, AControlFileTakenOnSighupSwitchesTheFaultsAndDumpsTheMemory) {
    std::string folder = (std::filesystem::temp_directory_path() / "vorn-control-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string control = folder + "/control";
    const std::string dump = folder + "/memory.bin";
    SimProcess sim({"--control", control});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const auto noted = [&](const std::string& note) {
        return sim.WaitForLog([&](const SimLog& log) {
            return std::find(log.notes.begin(), log.notes.end(), note) != log.notes.end();
        });
    };
    const auto take = [&](const std::string& text, const std::string& note) {
        std::ofstream(control, std::ios::trunc) << text;
        return ::kill(sim.Pid(), SIGHUP) == 0 && noted(note);
    };
    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));

    ASSERT_TRUE(take("silent\ndump " + dump + "\n", "FAULT control: silent"));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    // The start request came, and its answer was held back.
    EXPECT_TRUE(noted("FAULT silent: no more answers"));
    // Written before the control's note, and whole: both memories, the factory configuration's
    // first register (0x120D1523) at the start.
    std::ifstream file(dump, std::ios::binary);
    const std::vector<char> memory{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(memory.size(), 4096u);
    EXPECT_EQ(std::vector<char>(memory.begin(), memory.begin() + 4),
              (std::vector<char>{0x23, 0x15, 0x0D, 0x12}));

    ASSERT_TRUE(take("", "FAULT control: none"));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);

    // A control the simulator cannot take leaves the faults as they were.
    ASSERT_TRUE(take("stray-every 1\nhang-up\n",
                     "CLIENT control " + control + " refused: not a control: hang-up"));
    ASSERT_TRUE(line.WritePaced(Frame(cmd::StartRequest)));
    EXPECT_EQ(line.Read(9, kPatience), kIdentification);

    EXPECT_EQ(sim.Stop(), 0);
    std::filesystem::remove_all(folder);
}

TEST(SimBinary, OutputTakesTheLineRate) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(line.WritePaced(Frame(cmd::ReadParameterMemory)));
    EXPECT_EQ(line.Read(2049, kPatience).size(), 2049u);
    // 2049 bytes of 10 bits at 19200 baud.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1'000ms);
}

}  // namespace
}  // namespace vorn::test
