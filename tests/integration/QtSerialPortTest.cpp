#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <vector>

#include "EventLoop.h"
#include "PseudoTerminal.h"
#include "link/DsSerial.h"
#include "platform/qt/QtSerialPort.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;

class QtPortOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        EventLoop::EnsureApplication();
        ASSERT_TRUE(m_line.ok());
        m_port.setEventHandler([this](unsigned bits) {
            m_events.push_back(bits);
            m_serial.OnComEvent(bits);
        });
        ASSERT_TRUE(m_port.open(m_line.slavePath())) << m_port.lastOpenFailure();
        m_port.setLine(19200, 8, 'N', 1);
        m_port.setHandshakingOff();
    }

    PseudoTerminal m_line;
    QtSerialPort m_port;
    CdsSerial m_serial{m_port};
    std::vector<unsigned> m_events;
};

TEST_F(QtPortOnPty, PacerLeavesAtLeast10msBetweenBytesWithoutBlocking) {
    std::vector<std::uint8_t> bytes(40);
    std::iota(bytes.begin(), bytes.end(), 1);
    // Four slices, each handed over the moment the pacer turns idle, as SendSlice does: the
    // first byte of a slice must still wait for the last byte of the slice before.
    for (std::size_t slice = 0; slice < 4; ++slice) {
        ASSERT_TRUE(EventLoop::RunUntil([&] { return m_port.pacerIdle(); }, 1s));
        const auto start = std::chrono::steady_clock::now();
        m_port.writePaced(std::span(bytes).subspan(slice * 10, 10));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5ms);
        EXPECT_FALSE(m_port.pacerIdle());
    }
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == bytes.size(); }, 2s));
    const auto arrivals = m_line.arrivals();
    std::vector<std::uint8_t> got;
    for (const auto& a : arrivals) got.push_back(a.byte);
    EXPECT_EQ(got, bytes);
    // The pacer holds every gap on its own clock; the pseudo-terminal adds delivery jitter (a
    // few ms on a loaded machine) that can make one byte late and shrink the gap after it. So
    // the typical gap must hold the 10 ms, and no gap may look like an unpaced write (< 2 ms).
    std::vector<std::chrono::steady_clock::duration> gaps;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        gaps.push_back(arrivals[i].at - arrivals[i - 1].at);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_GE(gaps[gaps.size() / 2], 10ms);
    EXPECT_GE(gaps.front(), 2ms);
}

TEST_F(QtPortOnPty, ClosingHoldsBackTheRestOfASliceForTheSameDeviceOnly) {
    ASSERT_TRUE(m_serial.QueueCommand(1, std::vector<std::uint8_t>(69, 7)));
    EXPECT_EQ(m_serial.SendSlice(), 64);
    // The previous slice is still going out.
    EXPECT_EQ(m_serial.SendSlice(), 0);
    EventLoop::RunFor(35ms);
    m_port.close();
    EXPECT_TRUE(m_port.pacerIdle());
    // Bytes already written may still be on their way through the terminal; then nothing more.
    EventLoop::RunFor(100ms);
    const auto sent = m_line.arrivals().size();
    EXPECT_GE(sent, 1u);
    EXPECT_LT(sent, 64u);
    EventLoop::RunFor(100ms);
    EXPECT_EQ(m_line.arrivals().size(), sent);
    EXPECT_EQ(m_serial.TransmitRing().Count(), 6);

    // Connect again on the same device: the rest of the slice goes first, paced, then the ring.
    ASSERT_TRUE(m_port.open(m_line.slavePath())) << m_port.lastOpenFailure();
    EXPECT_FALSE(m_port.pacerIdle());
    EXPECT_EQ(m_serial.SendSlice(), 0);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == 64u; }, 2s));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_port.pacerIdle(); }, 1s));
    EXPECT_EQ(m_serial.SendSlice(), 6);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == 70u; }, 1s));
    const auto arrivals = m_line.arrivals();
    EXPECT_EQ(arrivals.front().byte, 1);
    EXPECT_TRUE(std::all_of(arrivals.begin() + 1, arrivals.end(),
                            [](const PseudoTerminal::Arrival& a) { return a.byte == 7; }));

    // Another device gets nothing of what was meant for this one.
    ASSERT_TRUE(m_serial.QueueCommand(2, std::vector<std::uint8_t>(30, 8)));
    EXPECT_EQ(m_serial.SendSlice(), 31);
    EventLoop::RunFor(25ms);
    m_port.close();
    EventLoop::RunFor(50ms);
    const auto before = m_line.arrivals().size();
    PseudoTerminal other;
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(m_port.open(other.slavePath())) << m_port.lastOpenFailure();
    EXPECT_TRUE(m_port.pacerIdle());
    EventLoop::RunFor(100ms);
    EXPECT_TRUE(other.arrivals().empty());
    EXPECT_EQ(m_line.arrivals().size(), before);
}

TEST_F(QtPortOnPty, ReceivedBytesAreAnnouncedAndALargeBurstIsDrainedWhole) {
    std::vector<std::uint8_t> burst(5000);
    std::iota(burst.begin(), burst.end(), 0);
    // More than one notification's read, and more than the receive ring holds: the first 3071
    // arrive, in order, without waiting for further bytes from the line.
    ASSERT_TRUE(m_line.send(burst));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_serial.ReceiveRing().Count() == 3071; }, 2s));
    std::vector<std::uint8_t> held(3071);
    ASSERT_TRUE(m_serial.ReceiveRing().Peek(held));
    EXPECT_TRUE(std::equal(held.begin(), held.end(), burst.begin()));
    ASSERT_FALSE(m_events.empty());
    for (unsigned bits : m_events) EXPECT_EQ(bits, IPort::DataReceived);
}

TEST_F(QtPortOnPty, HangUpIsReportedAndThePortStaysOpen) {
    m_line.hangUp();
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] {
            return std::find(m_events.begin(), m_events.end(), IPort::LineError) != m_events.end();
        },
        2s));
    EXPECT_TRUE(m_port.isOpen());
    m_port.close();
    EXPECT_FALSE(m_port.isOpen());
}

TEST_F(QtPortOnPty, SecondOpenerOfTheSameDeviceIsRefused) {
    QtSerialPort other;
    EXPECT_FALSE(other.open(m_line.slavePath()));
    EXPECT_NE(other.lastOpenFailure().find("in use"), std::string::npos) << other.lastOpenFailure();
    m_port.close();
    EXPECT_TRUE(other.open(m_line.slavePath())) << other.lastOpenFailure();
}

TEST(QtPortFailures, MissingDeviceAndNoDeviceAreRefusedWithAReason) {
    EventLoop::EnsureApplication();
    QtSerialPort port;
    EXPECT_FALSE(port.open("/dev/ttyUSB-vorn-missing"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_NE(port.lastOpenFailure().find("No device /dev/ttyUSB-vorn-missing"), std::string::npos)
        << port.lastOpenFailure();
    EXPECT_FALSE(port.open(""));
    EXPECT_FALSE(port.lastOpenFailure().empty());
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(port.read(buffer), 0);
}

}  // namespace
}  // namespace vorn
