#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "EventLoop.h"
#include "PacingTolerance.h"
#include "PseudoTerminal.h"
#include "link/CdsSerial.h"
#include "qt/QtSerialPort.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::EventLoop;

class QtPortOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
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

// The shortest span the pseudo-terminal may show for n paced bytes: (n-1) x 10 ms, less what a
// late read of the first of them takes off.
std::chrono::steady_clock::duration ShortestSpan(std::size_t n) {
    return static_cast<int>(n - 1) * 10ms - test::kLateReadTolerance;
}

TEST_F(QtPortOnPty, PacedBytesArriveInOrderAndSpreadWithoutBlocking) {
    std::vector<std::uint8_t> bytes(40);
    std::iota(bytes.begin(), bytes.end(), 1);
    // Four slices, each handed over the moment the pacer turns idle, as SendSlice does: the
    // first byte of a slice must still wait for the last byte of the slice before.
    for (std::size_t slice = 0; slice < 4; ++slice) {
        ASSERT_TRUE(EventLoop::RunUntil([&] { return m_port.pacerIdle(); }, 10s));
        m_port.writePaced(std::span(bytes).subspan(slice * 10, 10));
        // Handed over, not written: the bytes leave on later turns of the event loop.
        EXPECT_FALSE(m_port.pacerIdle());
        EXPECT_LE(m_line.arrivals().size(), slice * 10);
    }
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == bytes.size(); }, 10s));
    const auto arrivals = m_line.arrivals();
    std::vector<std::uint8_t> got;
    for (const auto& a : arrivals) got.push_back(a.byte);
    EXPECT_EQ(got, bytes);
    // Every run of ten, across the slices' seams too.
    constexpr std::size_t Run = 10;
    for (std::size_t i = 0; i + Run <= arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i + Run - 1].at - arrivals[i].at, ShortestSpan(Run))
            << "from byte " << i;
    }
    EXPECT_GE(arrivals.back().at - arrivals.front().at, ShortestSpan(arrivals.size()));
}

TEST_F(QtPortOnPty, ClosingHoldsBackTheRestOfASliceForTheSameDeviceOnly) {
    std::vector<std::uint8_t> payload(69);
    std::iota(payload.begin(), payload.end(), 2);
    ASSERT_TRUE(m_serial.QueueCommand(1, payload));
    EXPECT_EQ(m_serial.SendSlice(), 64);
    // The previous slice is still going out.
    EXPECT_EQ(m_serial.SendSlice(), 0);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return !m_line.arrivals().empty(); }, 10s));
    m_port.close();
    EXPECT_TRUE(m_port.pacerIdle());
    EXPECT_EQ(m_serial.TransmitRing().Count(), 6);

    // Connect again on the same device: the rest of the slice goes first, then the ring; every
    // byte arrives once, in order.
    ASSERT_TRUE(m_port.open(m_line.slavePath())) << m_port.lastOpenFailure();
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_port.pacerIdle(); }, 10s));
    EXPECT_EQ(m_serial.SendSlice(), 6);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() >= 70u; }, 10s));
    const auto arrivals = m_line.arrivals();
    std::vector<std::uint8_t> got;
    for (const auto& a : arrivals) got.push_back(a.byte);
    // The frame's code 1, then its payload 2..70.
    std::vector<std::uint8_t> expected(70);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(got, expected);

    // Another device gets nothing of what was meant for this one.
    ASSERT_TRUE(m_serial.QueueCommand(2, std::vector<std::uint8_t>(30, 8)));
    EXPECT_EQ(m_serial.SendSlice(), 31);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() > 70u; }, 10s));
    m_port.close();
    PseudoTerminal other;
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(m_port.open(other.slavePath())) << m_port.lastOpenFailure();
    EXPECT_TRUE(m_port.pacerIdle());
    EventLoop::RunFor(100ms);
    EXPECT_TRUE(other.arrivals().empty());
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

// What the unit answers is gathered from the moment the byte it answers has left; a byte nobody
// answers ends its gathering with nothing to announce and no error.
TEST_F(QtPortOnPty, AnAnswerIsAnnouncedWholeAndAnUnansweredWriteAnnouncesNothing) {
    const std::array<std::uint8_t, 1> poll{0x70};
    m_port.writePaced(poll);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == 1; }, 2s));
    std::vector<std::uint8_t> report(21);
    std::iota(report.begin(), report.end(), 1);
    ASSERT_TRUE(m_line.send(report));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_serial.ReceiveRing().Count() == 21; }, 2s));
    std::vector<std::uint8_t> held(21);
    ASSERT_TRUE(m_serial.ReceiveRing().Peek(held));
    EXPECT_EQ(held, report);
    ASSERT_FALSE(m_events.empty());
    for (unsigned bits : m_events) EXPECT_EQ(bits, IPort::DataReceived);

    m_events.clear();
    m_port.writePaced(poll);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_line.arrivals().size() == 2; }, 2s));
    EventLoop::RunFor(100ms);
    EXPECT_TRUE(m_events.empty()) << m_events.size() << " events, the first " << m_events.front();
    // The notifier is awake again: bytes the unit sends unasked still arrive.
    ASSERT_TRUE(m_line.send(report));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return m_serial.ReceiveRing().Count() == 42; }, 2s));
}

// The line hung up and its device node gone, as when a USB adapter is pulled out: the device is
// reported gone, once, and the port is left for the tool to close.
TEST_F(QtPortOnPty, HangUpIsReportedAsTheDeviceGoneOnceAndThePortStaysOpen) {
    m_line.hangUp();
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] {
            return std::find(m_events.begin(), m_events.end(), IPort::DeviceGone) != m_events.end();
        },
        2s));
    EventLoop::RunFor(100ms);
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), IPort::DeviceGone), 1);
    EXPECT_TRUE(m_port.isOpen());
    m_port.close();
    EXPECT_FALSE(m_port.isOpen());
}

TEST_F(QtPortOnPty, SecondOpenerOfTheSameDeviceIsRefused) {
    QtSerialPort other;
    EXPECT_FALSE(other.open(m_line.slavePath()));
    EXPECT_EQ(other.openFailure(), OpenFailure::InUse);
    EXPECT_EQ(other.lastOpenFailure(),
              m_line.slavePath() +
                  " is in use by another program (or another copy of this tool): close it and "
                  "connect again");
    m_port.close();
    EXPECT_TRUE(other.open(m_line.slavePath())) << other.lastOpenFailure();
    EXPECT_EQ(other.openFailure(), OpenFailure::None);
    EXPECT_EQ(other.lastOpenFailure(), "");
}

TEST(QtPortFailures, MissingDeviceAndNoDeviceAreRefusedWithAReason) {
    QtSerialPort port;
    EXPECT_FALSE(port.open("/dev/ttyUSB-vorn-missing"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.openFailure(), OpenFailure::NoDevice);
    EXPECT_EQ(port.lastOpenFailure(),
              "No device /dev/ttyUSB-vorn-missing: plug in the unit's USB adapter or choose "
              "another port");
    EXPECT_FALSE(port.open(""));
    EXPECT_EQ(port.openFailure(), OpenFailure::NoDevice);
    EXPECT_EQ(port.lastOpenFailure(), "No device for this port number: choose another port");
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(port.read(buffer), 0);
}

// What the port found out decides the failure, and the failure the text: a missing device
// first, then a refused access() (a permission error from QSerialPort on a device we may access
// means another opener holds its lock).
TEST(OpenFailureClassification, FactsGiveTheFailureAndTheFailureItsText) {
    const std::string noDevice =
        "No device /dev/ttyUSB3: plug in the unit's USB adapter or choose another port";
    const std::string permission =
        "Permission denied on /dev/ttyUSB3: add your user to the dialout group (sudo usermod -aG "
        "dialout $USER) and log in again";
    const std::string inUse =
        "/dev/ttyUSB3 is in use by another program (or another copy of this tool): close it and "
        "connect again";
    const std::string other =
        "Cannot open /dev/ttyUSB3 (Unsupported operation): check that it is a serial port";
    struct Case {
        const char* name;
        bool deviceExists;
        bool accessDenied;
        QSerialPort::SerialPortError error;
        OpenFailure failure;
        const std::string& text;
    };
    const Case cases[] = {
        {"missing", false, false, QSerialPort::DeviceNotFoundError, OpenFailure::NoDevice,
         noDevice},
        {"missing, whatever Qt says", false, true, QSerialPort::PermissionError,
         OpenFailure::NoDevice, noDevice},
        {"access refused", true, true, QSerialPort::PermissionError, OpenFailure::PermissionDenied,
         permission},
        {"access refused, another error", true, true, QSerialPort::OpenError,
         OpenFailure::PermissionDenied, permission},
        {"locked by another opener", true, false, QSerialPort::PermissionError, OpenFailure::InUse,
         inUse},
        {"gone while opening", true, false, QSerialPort::DeviceNotFoundError, OpenFailure::NoDevice,
         noDevice},
        {"not a serial port", true, false, QSerialPort::UnsupportedOperationError,
         OpenFailure::Other, other},
        {"unknown", true, false, QSerialPort::UnknownError, OpenFailure::Other, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenFailure failure =
            QtSerialPort::ClassifyOpenFailure(c.deviceExists, c.accessDenied, c.error);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(OpenFailureText(failure, "/dev/ttyUSB3", "Unsupported operation"), c.text);
    }
}

TEST(OpenFailureTexts, NoFailureHasNoTextAndNoDeviceNameAsksForAnotherPort) {
    EXPECT_EQ(OpenFailureText(OpenFailure::None, "/dev/ttyUSB3", ""), "");
    EXPECT_EQ(OpenFailureText(OpenFailure::NoDevice, "", ""),
              "No device for this port number: choose another port");
}

}  // namespace
}  // namespace vorn
