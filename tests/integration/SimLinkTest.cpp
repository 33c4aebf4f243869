/*
 * Runs the transport over a real Qt serial port against a simulator process and checks what both
 * ends saw. SetUp starts the simulator, opens its port and starts a 50 ms timer; from then on,
 * frames are cut and queued bytes sent only inside Tick(). That needs a running event loop, so a
 * test queues its commands first and then spins RunUntil until the awaited frame or event bits
 * turn up or kPatience runs out. Received frames gather in m_frames and port events in m_events,
 * where the tests look for them.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "EventLoop.h"
#include "LinePacing.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "link/CdsSerial.h"
#include "link/DeviceRule.h"
#include "link/OpenPort.h"
#include "link/PortMemory.h"
#include "protocol/Frames.h"
#include "qt/QtSerialPort.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::EventLoop;
using test::kPatience;

struct CutFrame {
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
};

// The real transport on the real port against vorn-sim, driven the way the window's poll
// timer drives it: every tick cuts at most one frame and hands out one slice.
class SimLink : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on without
        // a simulator or an open port.
        ASSERT_TRUE(m_sim.Start()) << m_sim.Error();
        // Installed before the port is opened, so an event raised during opening is recorded too.
        m_port.setEventHandler([this](unsigned bits) {
            m_events.push_back(bits);
            m_serial.OnComEvent(bits);
        });
        const auto rule = DeviceRule::FromFormat(m_sim.DeviceFormat());
        ASSERT_TRUE(rule);
        m_rememberedPort = m_sim.Folder() + "/init.cfg";
        ASSERT_TRUE(OpenPort(m_serial, *rule, m_sim.PortNumber(), m_rememberedPort))
            << m_serial.LastOpenFailure();
        QObject::connect(&m_tick, &QTimer::timeout, [this] { Tick(); });
        m_tick.start(50);
    }

    void Tick() {
        std::uint8_t code = 0;
        if (m_serial.CutFrame(code, m_payload)) {
            // m_payload is reused for each frame and sized for the longest, so only the first
            // PayloadLength(code) bytes belong to this one.
            const auto length = static_cast<std::size_t>(rsp::PayloadLength(code));
            m_frames.push_back({code, {m_payload.begin(), m_payload.begin() + length}});
        }
        m_serial.SendSlice();
    }

    // The pointer leads into m_frames and may dangle after the next tick adds a frame; the tests
    // only compare it with null.
    const CutFrame* FrameWith(std::uint8_t code) const {
        for (const auto& frame : m_frames)
            if (frame.code == code) return &frame;
        return nullptr;
    }

    // Compares the whole mask: bits that arrived together with others in one event do not match.
    bool Reported(unsigned bits) const {
        return std::find(m_events.begin(), m_events.end(), bits) != m_events.end();
    }

    // Order matters: m_serial holds on to m_port and must follow it. Destruction runs backwards,
    // so the timer goes first and the simulator last.
    test::SimProcess m_sim;
    QtSerialPort m_port;
    CdsSerial m_serial{m_port};
    std::string m_rememberedPort;
    QTimer m_tick;
    std::array<std::uint8_t, rsp::MaxPayload> m_payload{};
    std::vector<CutFrame> m_frames;
    std::vector<unsigned> m_events;
};

TEST_F(SimLink, ConnectFramesArrivePacedAndTheAnswersAreCutAsFrames) {
    EXPECT_EQ(PortMemory::ReadRememberedPort(m_rememberedPort), m_sim.PortNumber());
    ASSERT_TRUE(m_serial.QueueCommand(cmd::StartRequest, {}));
    ASSERT_TRUE(m_serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(addr::UnitIdentity)));
    ASSERT_TRUE(m_serial.QueueCommand(cmd::ReadParameterMemory, {}));

    // Waiting for the answer to the last command is enough, as the earlier answers are cut before
    // it.
    ASSERT_TRUE(
        EventLoop::RunUntil([&] { return FrameWith(rsp::MemoryBlock) != nullptr; }, kPatience));

    // Nothing but the three answers, in the order asked (idle polls are not sent here), each
    // cut whole.
    ASSERT_EQ(m_frames.size(), 3u);
    EXPECT_EQ(m_frames[0].code, rsp::Identification);
    EXPECT_EQ(m_frames[0].payload.size(), 8u);
    EXPECT_EQ(m_frames[1].code, rsp::RegisterValue);
    ASSERT_EQ(m_frames[1].payload.size(), 6u);
    EXPECT_EQ(ParseRegisterValue(std::span<const std::uint8_t, 6>(m_frames[1].payload)).address,
              addr::UnitIdentity);
    EXPECT_EQ(m_frames[2].code, rsp::MemoryBlock);
    EXPECT_EQ(m_frames[2].payload.size(), 2048u);
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 0);

    // The unit got the three commands, framed as sent, and paced as far as the line shows it.
    const auto log = m_sim.ReadLog();
    const std::vector<test::Bytes> sent = test::ConnectFrames();
    ASSERT_EQ(log.received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(log.received[i].bytes, sent[i]) << i;
    EXPECT_EQ(test::PacingFaults(log), "");
}

TEST_F(SimLink, SecondOpenerOfTheSamePortIsRefused) {
    QtSerialPort second;
    EXPECT_FALSE(second.open(m_sim.LinkPath()));
    EXPECT_NE(second.lastOpenFailure().find("in use"), std::string::npos)
        << second.lastOpenFailure();
    // The refused attempt must not disturb the first opener.
    EXPECT_TRUE(m_serial.IsOpen());
}

TEST_F(SimLink, PulledCableIsReportedAndTheLinkComesBackAfterReconnecting) {
    ASSERT_TRUE(m_sim.PullCable());
    ASSERT_TRUE(EventLoop::RunUntil([&] { return Reported(IPort::DeviceGone); }, kPatience));
    // The port is the tool's to close.
    EXPECT_TRUE(m_serial.IsOpen());
    ASSERT_TRUE(m_sim.PlugCable());

    const auto rule = DeviceRule::FromFormat(m_sim.DeviceFormat());
    // No Close() comes before this, so OpenPort meets a transport that still counts as open.
    ASSERT_TRUE(OpenPort(m_serial, *rule, m_sim.PortNumber(), m_rememberedPort))
        << m_serial.LastOpenFailure();
    ASSERT_TRUE(m_serial.QueueCommand(cmd::StartRequest, {}));
    // No command was queued before the cable was pulled, so this frame answers the request sent
    // after reconnecting.
    EXPECT_TRUE(
        EventLoop::RunUntil([&] { return FrameWith(rsp::Identification) != nullptr; }, kPatience));
}

}  // namespace
}  // namespace vorn
