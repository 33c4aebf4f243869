/*
 * Follows the byte counters of CdsSerial over a fake port as frames are queued, sliced out,
 * received, dropped and cut. Bytes fed to the port raise its event handler, which calls OnComEvent
 * so that the transport takes them in. The last test checks instead that destroying the transport
 * closes the port.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fakes/FakePort.h"
#include "link/CdsSerial.h"
#include "wire/Codes.h"

// The stream positions tell an answer from bytes that came before its request: every byte queued
// and every byte handed to the writer counts, received bytes count only when kept, and forgetting
// what waits moves no position.
namespace vorn {
namespace {

class StreamPositions : public ::testing::Test {
  protected:
    StreamPositions() {
        // The handler looks m_serial up at each event; the member is already built when this
        // constructor body runs.
        m_port.setEventHandler([this](unsigned bits) { m_serial->OnComEvent(bits); });
        m_port.open("/dev/ttyUSB0");
    }

    FakePort m_port;
    // Held by pointer so that a test can destroy the transport while the port lives on to be
    // inspected.
    std::unique_ptr<CdsSerial> m_serial = std::make_unique<CdsSerial>(m_port);
    std::uint8_t m_code = 0;
    std::array<std::uint8_t, rsp::MaxPayload> m_payload{};
};

TEST_F(StreamPositions, QueuedCountsEachFramesCodeAndPayloadAndNoRefusedFrame) {
    EXPECT_EQ(m_serial->Queued(), 0u);
    ASSERT_TRUE(m_serial->QueueCommand(cmd::IdlePoll, nullptr, 0));
    EXPECT_EQ(m_serial->Queued(), 1u);
    const std::array<std::uint8_t, 2> address{0x04, 0x88};
    ASSERT_TRUE(m_serial->QueueCommand(cmd::RegisterRead, address));
    // The poll adds its code alone, 1 byte; the read adds its code and 2 address bytes, which
    // makes 4.
    EXPECT_EQ(m_serial->Queued(), 4u);
    const std::vector<std::uint8_t> tooLong(2047, 0);
    EXPECT_FALSE(m_serial->QueueCommand(cmd::BlockWrite, tooLong));
    // A refused frame is refused whole: not even its code byte is counted.
    EXPECT_EQ(m_serial->Queued(), 4u);
}

TEST_F(StreamPositions, HandedCountsWhatSlicesTookOnlyAsTheyTakeIt) {
    const std::vector<std::uint8_t> payload(99, 7);
    ASSERT_TRUE(m_serial->QueueCommand(cmd::BlockWrite, payload));
    EXPECT_EQ(m_serial->Handed(), 0u);
    // The frame is 100 bytes, one code and 99 of payload. A slice takes at most 64, so the second
    // takes the remaining 36.
    EXPECT_EQ(m_serial->SendSlice(), 64);
    EXPECT_EQ(m_serial->Handed(), 64u);
    EXPECT_LT(m_serial->Handed(), m_serial->Queued()) << "the frame is not all out";
    EXPECT_EQ(m_serial->SendSlice(), 36);
    EXPECT_EQ(m_serial->Handed(), m_serial->Queued());
    EXPECT_EQ(m_serial->SendSlice(), 0);
    EXPECT_EQ(m_serial->Handed(), 100u);
}

TEST_F(StreamPositions, ReceivedAndTheLastCutGoOnAcrossAForget) {
    const std::vector<std::uint8_t> value = {rsp::RegisterValue, 0x74, 0x80, 1, 0, 0, 0};
    m_port.feed(value);
    EXPECT_EQ(m_serial->Received(), 7u);
    const std::vector<std::uint8_t> stray = {0x00, 0x00, 0x00};
    m_port.feed(stray);
    m_serial->DropReceived();
    EXPECT_EQ(m_serial->ReceiveRing().Count(), 0);
    EXPECT_EQ(m_serial->Received(), 10u) << "a forget moves no position";
    m_port.feed(value);
    ASSERT_TRUE(m_serial->CutFrame(m_code, m_payload));
    // The first value and the stray bytes cover positions 0 to 9. The cut position is where the
    // frame starts, 10, and its 7 bytes bring the received count to 17.
    EXPECT_EQ(m_serial->LastCutAt(), 10u);
    EXPECT_EQ(m_serial->Received(), 17u);
}

TEST_F(StreamPositions, ANullPayloadOfOneByteIsRefused) {
    // A null payload is accepted with length 0, as for the idle poll above, but a length of 1
    // would mean reading through the null pointer.
    EXPECT_FALSE(m_serial->QueueCommand(cmd::IdlePoll, nullptr, 1));
    EXPECT_EQ(m_serial->TransmitRing().Count(), 0);
    EXPECT_EQ(m_serial->Queued(), 0u);
}

TEST_F(StreamPositions, TheTransportClosesItsPortWhenItGoes) {
    ASSERT_TRUE(m_port.isOpen());
    m_serial.reset();
    EXPECT_FALSE(m_port.isOpen());
    EXPECT_EQ(m_port.closeCalls(), 1);
}

}  // namespace
}  // namespace vorn
