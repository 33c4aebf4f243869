#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>

#include "TestFrames.h"
#include "fakes/FakePort.h"
#include "protocol/Frames.h"
#include "session/AnswerLedger.h"

// A new connect or a lost link forgets every request owed, so no answer to the old link settles
// anything on the new one; and a value is read again only for a byte right behind it.
namespace vorn {
namespace {

struct NoObserver : IFrameObserver {
    void FrameQueued(std::uint8_t, std::span<const std::uint8_t>) override {}
    void FrameCut(std::uint8_t, std::span<const std::uint8_t>) override {}
};

class AnswerLedgerForgetTest : public ::testing::Test {
  protected:
    FakePort port;
    CdsSerial serial{port};
    NoObserver next;
    AnswerLedger ledger{serial, next};

    void SetUp() override { serial.SetFrameObserver(&ledger); }
    void Queue(std::uint8_t code) { serial.QueueCommand(code, nullptr, 0); }
};

TEST_F(AnswerLedgerForgetTest, ForgetSettlesNothingLater) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8804));
    serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 3));
    Queue(cmd::ReadParameterMemory);
    Queue(cmd::StoreConfiguration);
    ASSERT_EQ(ledger.RegistersOwed(), 2u);

    ledger.Forget();
    EXPECT_EQ(ledger.RegistersOwed(), 0u);
    EXPECT_EQ(ledger.TakeRegisterValue(0x8804, 0), std::nullopt);
    EXPECT_EQ(ledger.TakeRegisterValue(0x8074, 0), std::nullopt);
    EXPECT_FALSE(ledger.MemoryReadOwed());
    EXPECT_EQ(ledger.TakeMemoryBlock(0), std::nullopt);
    EXPECT_FALSE(ledger.Owes(RequestKind::StoreConfiguration));
    EXPECT_FALSE(ledger.TakeProgressReport(0, rsp::ProgressFinished));
}

TEST_F(AnswerLedgerForgetTest, AValueTakenBeforeForgetIsNotReadAgain) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    ASSERT_TRUE(ledger.TakeRegisterValue(0x8074, 0));
    ledger.Forget();
    // The frame after the value would have begun at 7: the code and six payload bytes.
    EXPECT_EQ(ledger.CutShortBefore(7), std::nullopt);
}

TEST_F(AnswerLedgerForgetTest, AnAddressReadAgainBeforeForgetIsReadAgainAfterIt) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    ASSERT_TRUE(ledger.TakeRegisterValue(0x8074, 0));
    ASSERT_EQ(ledger.CutShortBefore(7), 0x8074);
    ledger.Forget();
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    ASSERT_TRUE(ledger.TakeRegisterValue(0x8074, 20));
    EXPECT_EQ(ledger.CutShortBefore(27), 0x8074) << "the new link's first value cut short";
}

TEST_F(AnswerLedgerForgetTest, OnlyAByteRightBehindTheValueSaysItWasCutShort) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
    ASSERT_TRUE(ledger.TakeRegisterValue(0x8074, 0));
    EXPECT_EQ(ledger.CutShortBefore(5), std::nullopt) << "inside the value";
    EXPECT_EQ(ledger.CutShortBefore(8), std::nullopt) << "a byte later";
    EXPECT_EQ(ledger.CutShortBefore(7), 0x8074);
    EXPECT_EQ(ledger.CutShortBefore(7), std::nullopt) << "settled by the first";
}

}  // namespace
}  // namespace vorn
