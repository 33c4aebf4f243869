#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "LineClient.h"
#include "SimProcess.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

const Bytes kIdentification{0xFF, 0x05, 0x11, 0x24, 0x00, 0x01, 0x09, 0x23, 0x00};

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

TEST(SimBinary, AnswersOverThePseudoTerminalAndSurvivesAReopen) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();

    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced({0x70}));
    EXPECT_EQ(line.Read(9, 2s), kIdentification);
    ASSERT_TRUE(line.WritePaced({0x6D, 0x04, 0x88}));
    EXPECT_EQ(line.Read(7, 2s), (Bytes{0xAE, 0x04, 0x88, 0x13, 0x00, 0x01, 0x00}));

    // The tool closes its port and opens it again: the unit is still there.
    line.Close();
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    ASSERT_TRUE(line.WritePaced({0x70}));
    EXPECT_EQ(line.Read(9, 2s), kIdentification);

    // Two bytes in one write reach the unit without a gap.
    std::this_thread::sleep_for(15ms);
    ASSERT_TRUE(line.WriteTogether(Bytes{0x71, 0x71}));
    EXPECT_EQ(line.Read(42, 2s).size(), 42u);
    ASSERT_TRUE(sim.WaitForLog([](const SimLog& log) { return !log.violations.empty(); }));

    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(Exists(sim.LinkPath())) << "the link goes with the simulator";
    const SimLog log = sim.ReadLog();
    ASSERT_EQ(log.violations.size(), 1u);
    EXPECT_EQ(log.violations[0].byte, 0x71);
    EXPECT_EQ(log.violations[0].gapUs, 0);
    ASSERT_EQ(log.ReceivedWith(0x70).size(), 2u);
    EXPECT_EQ(log.ReceivedWith(0x70)[0].minGapUs, -1) << "the first byte ever has no gap";
    ASSERT_EQ(log.ReceivedWith(0x6D).size(), 1u);
    EXPECT_EQ(log.ReceivedWith(0x6D)[0].bytes, (Bytes{0x6D, 0x04, 0x88}));
    EXPECT_GE(log.ReceivedWith(0x6D)[0].minGapUs, 10'000);
    EXPECT_EQ(log.SentCount(0xFF), 2u);
    EXPECT_EQ(log.SentCount(0x70), 2u);
    ASSERT_TRUE(log.totals);
    EXPECT_EQ(log.totals->rxBytes, 7u);
    EXPECT_EQ(log.totals->violations, 1u);
    EXPECT_EQ(log.totals->minGapUs, 0);
    EXPECT_EQ(log.totals->txFrames, 5u);
    EXPECT_NE(sim.Output().find("TOTAL rx_bytes=7 violations=1"), std::string::npos);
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
    ASSERT_TRUE(line.WritePaced({0x70}));
    EXPECT_EQ(line.Read(9, 2s), kIdentification);
    EXPECT_EQ(sim.Stop(), 0);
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
    const std::uint8_t start = 0x70;
    ASSERT_EQ(::write(port, &start, 1), 1);
    std::vector<std::uint8_t> answer(kIdentification.size());
    std::size_t got = 0;
    for (int i = 0; i < 200 && got < answer.size(); ++i) {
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
    for (int i = 0; i < 200 && !freed; ++i) {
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
    ASSERT_TRUE(line.WritePaced({0x70}));
    EXPECT_EQ(line.Read(9, 2s), kIdentification);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimBinary, OutputTakesTheLineRate) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    LineClient line;
    ASSERT_TRUE(line.Open(sim.LinkPath()));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(line.WritePaced({0x72}));
    EXPECT_EQ(line.Read(2049, 5s).size(), 2049u);
    // 2049 bytes of 10 bits at 19200 baud.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1'000ms);
}

}  // namespace
}  // namespace vorn::test
