#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "TestFrames.h"
#include "fakes/FakePort.h"
#include "protocol/Frames.h"
#include "session/AnswerLedger.h"

// Every request queued is owed its own answer: register values by address, memory blocks by the
// kind of read, in order, progress reports by a block write or store; what nothing asked for is
// bytes out of step.
namespace vorn {
namespace {

using test::Bytes;

struct Recorder : IFrameObserver {
    std::vector<std::uint8_t> queued;
    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t>) override {
        queued.push_back(code);
    }
    void FrameCut(std::uint8_t, std::span<const std::uint8_t>) override {}
};

class AnswerLedgerTest : public ::testing::Test {
  protected:
    FakePort port;
    CdsSerial serial{port};
    Recorder log;
    AnswerLedger ledger{serial, log};
    std::array<std::uint8_t, rsp::MaxPayload> payload{};

    void SetUp() override {
        port.open("/dev/ttyUSB0");
        port.setEventHandler([this](unsigned bits) { serial.OnComEvent(bits); });
        serial.SetFrameObserver(&ledger);
    }
    // Queues a frame and hands it to the writer at once, as a slice would.
    void Queue(std::uint8_t code) {
        serial.QueueCommand(code, nullptr, 0);
        ledger.Handed(serial.Queued(), serial.Received());
    }
    // Bytes from the unit, all cut; returns where each frame began.
    std::vector<std::uint64_t> Receive(const Bytes& bytes) {
        port.feed(bytes);
        port.raise(IPort::DataReceived);
        std::vector<std::uint64_t> starts;
        std::uint8_t code = 0;
        while (serial.CutFrame(code, payload)) starts.push_back(serial.LastCutAt());
        return starts;
    }
};

TEST_F(AnswerLedgerTest, MemoryBlocksAnswerTheReadsInOrderByTheirKind) {
    EXPECT_EQ(ledger.TakeMemoryBlock(0), std::nullopt) << "no read owed";
    Queue(cmd::ReadParameterMemory);
    Receive(Bytes(100, 0x00));  // the stream moves on before the next read
    Queue(cmd::ReadTableMemory);
    Queue(cmd::IdlePoll);
    EXPECT_EQ(log.queued, (std::vector<std::uint8_t>{cmd::ReadParameterMemory, cmd::ReadTableMemory,
                                                     cmd::IdlePoll}));
    EXPECT_TRUE(ledger.Owes(RequestKind::TableMemoryRead));

    EXPECT_EQ(ledger.TakeMemoryBlock(0), RequestKind::ParameterMemoryRead);
    EXPECT_EQ(ledger.TakeMemoryBlock(50), std::nullopt) << "begun before the table read";
    EXPECT_EQ(ledger.TakeMemoryBlock(100), RequestKind::TableMemoryRead);
    EXPECT_FALSE(ledger.MemoryReadOwed());
    EXPECT_EQ(ledger.TakeMemoryBlock(5000), std::nullopt) << "a second answer to one read";
}

// A read queued behind other frames is owed its block only once it has left: what began
// before then cannot answer it.
TEST_F(AnswerLedgerTest, AMemoryReadIsAnsweredOnlyByABlockBegunAfterItLeft) {
    serial.QueueCommand(cmd::ReadParameterMemory, nullptr, 0);
    EXPECT_TRUE(ledger.MemoryReadOwed());
    EXPECT_EQ(ledger.TakeMemoryBlock(0), std::nullopt) << "not yet handed to the writer";
    Receive(Bytes(50, 0x00));
    ledger.Handed(serial.Queued() - 1, serial.Received());
    EXPECT_EQ(ledger.TakeMemoryBlock(50), std::nullopt) << "still not wholly handed";
    ledger.Handed(serial.Queued(), serial.Received());
    EXPECT_EQ(ledger.TakeMemoryBlock(10), std::nullopt) << "begun before it left";
    EXPECT_EQ(ledger.TakeMemoryBlock(50), RequestKind::ParameterMemoryRead);
}

TEST_F(AnswerLedgerTest, AWaitGivenUpForgetsOnlyItsOwnRequest) {
    Queue(cmd::ReadParameterMemory);
    Queue(cmd::ReadTableMemory);
    ledger.GiveUp(RequestKind::TableMemoryRead);
    EXPECT_FALSE(ledger.Owes(RequestKind::TableMemoryRead));
    EXPECT_EQ(ledger.TakeMemoryBlock(0), RequestKind::ParameterMemoryRead);

    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8804));
    Queue(cmd::StoreConfiguration);
    ledger.GiveUp(RequestKind::StoreConfiguration);
    EXPECT_EQ(ledger.TakeRegisterValue(0x8804, 0), RequestKind::RegisterRead);
    EXPECT_FALSE(ledger.TakeProgressReport(0, rsp::ProgressFinished));
}

TEST_F(AnswerLedgerTest, RegisterValuesAnswerTheirAddressOnceWithTheRequestsKind) {
    serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8804));
    serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8074, 3));
    EXPECT_EQ(ledger.RegistersOwed(), 2u);
    EXPECT_EQ(ledger.TakeRegisterValue(0x8070, 0), std::nullopt) << "not asked for";
    EXPECT_EQ(ledger.TakeRegisterValue(0x8074, 0), RequestKind::RegisterWrite);
    EXPECT_EQ(ledger.TakeRegisterValue(0x8074, 0), std::nullopt) << "a second answer";
    EXPECT_EQ(ledger.TakeRegisterValue(0x8804, 0), RequestKind::RegisterRead);
}

TEST_F(AnswerLedgerTest, UnansweredWritesAreForgottenOldestFirstPastTheBound) {
    std::vector<std::uint8_t> sent(CdsSerial::TransmitCapacity);
    for (std::size_t i = 0; i < AnswerLedger::MaxOwed; ++i) {
        ASSERT_TRUE(serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8000, 0)));
        serial.TransmitRing().Take(sent);  // as though paced out
    }
    serial.QueueCommand(cmd::RegisterWrite, BuildRegisterWrite(0x8004, 0));
    EXPECT_EQ(ledger.RegistersOwed(), AnswerLedger::MaxOwed);
    EXPECT_TRUE(ledger.TakeRegisterValue(0x8004, 0));
    for (std::size_t i = 1; i < AnswerLedger::MaxOwed; ++i) {
        ASSERT_TRUE(ledger.TakeRegisterValue(0x8000, 0));
    }
    EXPECT_FALSE(ledger.TakeRegisterValue(0x8000, 0));
}

// A stray byte behind every value: the address is read again once, not once per answer, until a
// value for it is followed straight by the next frame's code.
TEST_F(AnswerLedgerTest, AValueCutShortIsReadAgainOnceUntilOneIsTakenInStep) {
    const Bytes value = test::RegisterValueFrame(0x8074, 7);
    const auto readAndAnswer = [&](const Bytes& behind) {
        serial.QueueCommand(cmd::RegisterRead, BuildRegisterRead(0x8074));
        Bytes bytes = value;
        bytes.insert(bytes.end(), behind.begin(), behind.end());
        port.feed(bytes);
        port.raise(IPort::DataReceived);
        std::uint8_t code = 0;
        EXPECT_TRUE(serial.CutFrame(code, payload));
        EXPECT_TRUE(ledger.TakeRegisterValue(0x8074, serial.LastCutAt()));
        std::optional<std::uint16_t> again;
        while (serial.CutFrame(code, payload)) {
            if (rsp::PayloadLength(code) == 0) again = ledger.CutShortBefore(serial.LastCutAt());
        }
        return again;
    };
    EXPECT_EQ(readAndAnswer({0x00}), 0x8074);
    EXPECT_EQ(readAndAnswer({0x00}), std::nullopt) << "read again already";
    EXPECT_EQ(readAndAnswer({0x00}), std::nullopt);
    // A whole frame straight behind the value: in step again.
    EXPECT_EQ(readAndAnswer(test::PositionReportFrame({0, 0, 0, 0})), std::nullopt);
    EXPECT_EQ(readAndAnswer({0x00}), 0x8074);
}

TEST_F(AnswerLedgerTest, ProgressReportsAnswerABlockWriteOrStoreUntilItsFinalOne) {
    EXPECT_FALSE(ledger.TakeProgressReport(0, 512)) << "nothing asked for";
    Queue(cmd::StoreConfiguration);
    EXPECT_TRUE(ledger.TakeProgressReport(0, 512));
    EXPECT_TRUE(ledger.TakeProgressReport(0, rsp::ProgressFinished));
    EXPECT_FALSE(ledger.TakeProgressReport(0, rsp::ProgressFinished)) << "settled";
}

class IdentificationLedgerTest : public AnswerLedgerTest {
  protected:
    // The connect: the start request queued and handed to the writer.
    void Connect() {
        Queue(cmd::StartRequest);
        ASSERT_TRUE(ledger.StartRequestLeaves(serial.Queued(), serial.Received()));
    }
    // Cuts every frame and offers each identification to the ledger; returns how many it took
    // as the connect's answer.
    int ReceiveAndOffer(const Bytes& bytes) {
        port.feed(bytes);
        port.raise(IPort::DataReceived);
        int taken = 0;
        std::uint8_t code = 0;
        while (serial.CutFrame(code, payload)) {
            if (code == rsp::Identification && ledger.TakeIdentification(serial.LastCutAt())) {
                ++taken;
            }
        }
        return taken;
    }
    const Bytes m_report = test::PositionReportFrame({1, 2, 3, 4});
    const Bytes m_identification = test::IdentificationFrame(0x240101, 0x230901);
};

TEST_F(IdentificationLedgerTest, TheConnectTakesItsAnswerAndNoneUnaskedAfterTheLoad) {
    EXPECT_EQ(ReceiveAndOffer(m_identification), 0) << "before any start request";
    Connect();
    EXPECT_EQ(ReceiveAndOffer(m_identification), 1);
    ledger.ParameterMemoryLoaded();
    EXPECT_EQ(ReceiveAndOffer(test::Concat({m_report, m_identification, m_report})), 0);
    EXPECT_EQ(ledger.TakeConfirmedIdentification(), std::nullopt) << "the connect took one";
}

TEST_F(IdentificationLedgerTest, WhenTheConnectTookNoneTheFirstInStepAfterTheLoadIsTakenOnce) {
    Connect();
    ledger.ParameterMemoryLoaded();
    // Behind a byte that is no code, or with none behind it yet: not known to be in step.
    ReceiveAndOffer(test::Concat({Bytes{0x00}, m_identification, m_report}));
    EXPECT_EQ(ledger.TakeConfirmedIdentification(), std::nullopt);
    ReceiveAndOffer(test::Concat({m_report, m_identification, Bytes{0x00}}));
    EXPECT_EQ(ledger.TakeConfirmedIdentification(), std::nullopt);

    ReceiveAndOffer(test::Concat({m_report, m_identification, m_report}));
    const auto taken = ledger.TakeConfirmedIdentification();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(std::equal(taken->begin(), taken->end(), m_identification.begin() + 1));
    ReceiveAndOffer(test::Concat({m_report, m_identification, m_report}));
    EXPECT_EQ(ledger.TakeConfirmedIdentification(), std::nullopt) << "once";
}

// Each start request begins its connect afresh: until it leaves, no identification answers it,
// and once it has, one is taken again though the connection before it had loaded.
TEST_F(IdentificationLedgerTest, EveryStartRequestAwaitsAnIdentificationOfItsOwn) {
    Connect();
    ASSERT_EQ(ReceiveAndOffer(m_identification), 1);
    ledger.ParameterMemoryLoaded();

    Queue(cmd::StartRequest);
    EXPECT_EQ(ReceiveAndOffer(m_identification), 0) << "before the start request left";
    ASSERT_TRUE(ledger.StartRequestLeaves(serial.Queued(), serial.Received()));
    EXPECT_EQ(ReceiveAndOffer(m_identification), 1);
}

// The unasked identification after the load belongs to the connect that took none, whatever an
// earlier connect took: one that took its answer, or one whose unasked one was taken.
TEST_F(IdentificationLedgerTest, EveryConnectThatTakesNoneTakesTheFirstInStepAfterItsLoad) {
    const Bytes inStep = test::Concat({m_report, m_identification, m_report});
    Connect();
    ASSERT_EQ(ReceiveAndOffer(m_identification), 1);
    ledger.ParameterMemoryLoaded();

    for (int connect = 2; connect <= 3; ++connect) {
        SCOPED_TRACE(connect);
        Connect();
        ledger.ParameterMemoryLoaded();
        EXPECT_EQ(ReceiveAndOffer(inStep), 0);
        EXPECT_TRUE(ledger.TakeConfirmedIdentification());
    }
}

// An identification confirmed for one connection, or still waiting for the frame behind it, is
// not the next connection's: its connect, which takes none, finds nothing after its load.
TEST_F(IdentificationLedgerTest, WhatTheConnectionBeforeLeftIsNotTakenForTheNext) {
    struct Case {
        const char* name;
        Bytes beforeTheConnect;  // after the first load
        Bytes afterItsStartRequest;
    };
    const Case cases[] = {
        {"confirmed, not yet taken", test::Concat({m_report, m_identification, m_report}), {}},
        {"waiting for the frame behind it", test::Concat({m_report, m_identification}), m_report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        ledger.ParameterMemoryLoaded();
        ReceiveAndOffer(c.beforeTheConnect);
        Connect();
        ReceiveAndOffer(c.afterItsStartRequest);
        ledger.ParameterMemoryLoaded();
        EXPECT_EQ(ledger.TakeConfirmedIdentification(), std::nullopt);
    }
}

}  // namespace
}  // namespace vorn
