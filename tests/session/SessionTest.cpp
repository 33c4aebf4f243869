#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "TestFrames.h"
#include "fakes/FakePort.h"
#include "protocol/Frames.h"
#include "session/QuietLine.h"
#include "session/Session.h"

// A connect starts the session afresh: what the connection before it was owed is owed no more,
// and what came in before it is no answer to it.
namespace vorn {
namespace {

using test::Bytes;

struct NoLog : IFrameObserver {
    void FrameQueued(std::uint8_t, std::span<const std::uint8_t>) override {}
    void FrameCut(std::uint8_t, std::span<const std::uint8_t>) override {}
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port.open("/dev/ttyUSB0");
        port.setEventHandler([this](unsigned bits) { session.Serial().OnComEvent(bits); });
        session.Cycle().SetConnected(true);
    }
    // The port (re)opened: the connect's frames wait for a quiet line, then go out.
    void Connect() {
        session.Opened(m_now, false);
        m_now += QuietLine::QuietFor;
        ASSERT_TRUE(session.QueueConnectWhenQuiet(m_now));
        SendAll();
    }
    void SendAll() {
        while (session.Serial().TransmitRing().Count() > 0) session.Serial().SendSlice();
        session.AfterSlices();
    }
    // What every frame waiting to be cut answers.
    std::vector<Answer::What> CutAll() {
        std::vector<Answer::What> answers;
        for (Answer a = session.CutFrame(); a.cut; a = session.CutFrame()) {
            answers.push_back(a.what);
        }
        return answers;
    }

    FakePort port;
    NoLog log;
    Session session{port, log};
    Session::Clock::time_point m_now{};
};

TEST_F(SessionTest, AConnectForgetsWhatTheConnectionBeforeItWasOwed) {
    Connect();
    session.Serial().QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    ASSERT_TRUE(session.QueueMemoryRead(RequestKind::TableMemoryRead));
    session.Serial().QueueCommand(cmd::StoreConfiguration, nullptr, 0);
    SendAll();
    ASSERT_TRUE(session.MemoryReadOwed());
    ASSERT_FALSE(session.CanStartTransfer(false));

    Connect();
    EXPECT_FALSE(session.MemoryReadOwed());
    EXPECT_TRUE(session.CanStartTransfer(false));
    // Late answers to the old requests, after the new connect's frames: none is taken.
    port.feed(test::RegisterValueFrame(0x8074, 5));
    port.feed(test::ProgressFrame(rsp::ProgressFinished));
    port.feed(test::MemoryBlockFrame(std::array<std::uint8_t, MemoryImageSize>{}));
    EXPECT_EQ(CutAll(), (std::vector<Answer::What>{Answer::What::OutOfStep, Answer::What::OutOfStep,
                                                   Answer::What::OutOfStep}));
}

// While the connect waits for its quiet line the window goes on cutting frames: a position
// report that came in before the port was opened again would reach the model.
TEST_F(SessionTest, AConnectDropsWhatCameInBeforeIt) {
    Connect();
    port.feed(test::PositionReportFrame({1, 2, 3, 4}));
    session.Opened(m_now, false);
    EXPECT_TRUE(CutAll().empty());
    // What comes after it is cut.
    port.feed(test::PositionReportFrame({5, 6, 7, 8}));
    EXPECT_EQ(CutAll(), std::vector<Answer::What>{Answer::What::PositionReport});
}

}  // namespace
}  // namespace vorn
