#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fake/FakePort.h"
#include "protocol/Frames.h"
#include "protocol/RegisterAnswers.h"

// Every register read and write queued is owed one register value for its address; other
// frames owe none, and every frame still reaches the frame log behind it.
namespace vorn {
namespace {

struct Recorder : IFrameObserver {
    std::vector<std::uint8_t> queued, cut;
    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t>) override {
        queued.push_back(code);
    }
    void FrameCut(std::uint8_t code, std::span<const std::uint8_t>) override {
        cut.push_back(code);
    }
};

class RegisterAnswersTest : public ::testing::Test {
  protected:
    FakePort port;
    CdsSerial serial{port};
    Recorder log;
    RegisterAnswers answers{serial, log};
    void SetUp() override { serial.SetFrameObserver(&answers); }
};

TEST_F(RegisterAnswersTest, ReadsAndWritesAreOwedTheirAddressAndEveryFramePassesOn) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8804));
    serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 3));
    serial.QueueCommand(cmd::IdlePoll, nullptr, 0);
    EXPECT_EQ(log.queued,
              (std::vector<std::uint8_t>{cmd::RegisterRead, cmd::RegisterWrite, cmd::IdlePoll}));
    EXPECT_EQ(answers.Owed(), 2u);

    EXPECT_FALSE(answers.Take(0x8070, 0)) << "an address not asked for";
    EXPECT_TRUE(answers.Take(0x8074, 0));
    EXPECT_FALSE(answers.Take(0x8074, 0)) << "a second answer to one write";
    EXPECT_TRUE(answers.Take(0x8804, 0));
    answers.Forget();
    EXPECT_EQ(answers.Owed(), 0u);
}

TEST_F(RegisterAnswersTest, UnansweredWritesAreForgottenOldestFirstPastTheBound) {
    std::vector<std::uint8_t> sent(CdsSerial::TransmitCapacity);
    for (std::size_t i = 0; i < RegisterAnswers::MaxOwed; ++i) {
        ASSERT_TRUE(serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8000, 0)));
        serial.TransmitRing().Take(sent);  // as though paced out
    }
    serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8004, 0));
    EXPECT_EQ(answers.Owed(), RegisterAnswers::MaxOwed);
    EXPECT_TRUE(answers.Take(0x8004, 0));
    for (std::size_t i = 1; i < RegisterAnswers::MaxOwed; ++i) ASSERT_TRUE(answers.Take(0x8000, 0));
    EXPECT_FALSE(answers.Take(0x8000, 0));
}

// A byte that is no code right where the frame after a value taken begins: that value lost a
// byte and took the next frame's code as its last, and its address is read again, once.
TEST_F(RegisterAnswersTest, ANoCodeRightBehindAValueTakenNamesItsAddressOnce) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8078));
    ASSERT_TRUE(answers.Take(0x8074, 10));
    EXPECT_EQ(answers.CutShortBefore(16), std::nullopt) << "inside the value";
    EXPECT_EQ(answers.CutShortBefore(18), std::nullopt) << "a byte further on";
    EXPECT_EQ(answers.CutShortBefore(17), 0x8074);
    EXPECT_EQ(answers.CutShortBefore(17), std::nullopt) << "named once";

    ASSERT_TRUE(answers.Take(0x8078, 30));
    answers.Forget();
    EXPECT_EQ(answers.CutShortBefore(37), std::nullopt) << "a new connect";
}

}  // namespace
}  // namespace vorn
