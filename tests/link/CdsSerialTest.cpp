/*
 * Drives CdsSerial over a fake port and follows bytes through its two rings. Outgoing,
 * QueueCommand puts a code byte and its payload into the transmit ring, and SendSlice moves up to
 * 64 bytes on to the port. Incoming, a data notification moves waiting bytes into the receive
 * ring, and CutFrame takes out one frame once it is whole. Most sizes used here sit at a limit,
 * such as the 2047 bytes the transmit ring holds or the 3071 of the receive ring, and each frame
 * counts one byte more than its payload.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "fakes/FakePort.h"
#include "link/CdsSerial.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

// Values run on from 255 to 0, so long blocks repeat every 256 bytes; a different first value
// tells two blocks apart.
std::vector<std::uint8_t> Bytes(int n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

class Transport : public ::testing::Test {
  protected:
    Transport() {
        // The fake port's events reach the transport only through this handler; without it, fed
        // bytes would never get into the receive ring.
        m_port.setEventHandler([this](unsigned bits) { m_serial.OnComEvent(bits); });
        m_port.open("/dev/ttyUSB0");
    }

    void Feed(const std::vector<std::uint8_t>& bytes) { m_port.feed(bytes); }

    FakePort m_port;
    CdsSerial m_serial{m_port};
    std::uint8_t m_code = 0xEE;
    std::array<std::uint8_t, rsp::MaxPayload> m_payload{};
};

TEST_F(Transport, QueueCommandFitsUpToTheFreeRoomOfTheTransmitRing) {
    EXPECT_EQ(m_serial.TransmitRing().Room(), 2047);
    // With its code byte this makes 2048, one more than fits. The command is refused whole, where
    // a bare Push on the ring would have kept the first 2047 bytes.
    EXPECT_FALSE(m_serial.QueueCommand(cmd::BlockWrite, Bytes(2047)));
    EXPECT_EQ(m_serial.TransmitRing().Count(), 0);
    EXPECT_TRUE(m_serial.QueueCommand(cmd::BlockWrite, Bytes(2046)));
    EXPECT_EQ(m_serial.TransmitRing().Count(), 2047);
}

TEST_F(Transport, QueueCommandTakesNullPayloadOnlyWithLengthZero) {
    EXPECT_TRUE(m_serial.QueueCommand(cmd::IdlePoll, nullptr, 0));
    EXPECT_FALSE(m_serial.QueueCommand(cmd::IdlePoll, nullptr, 3));
    EXPECT_FALSE(m_serial.QueueCommand(cmd::IdlePoll, Bytes(3).data(), -1));
    // Only the first call added anything: its code byte.
    EXPECT_EQ(m_serial.TransmitRing().Count(), 1);
}

TEST_F(Transport, SecondBlockWriteIsRefusedUntilAtMost1020BytesOfTheFirstRemain) {
    // 1027 bytes with the code, so at most 2047 - 1027 = 1020 may still be queued when the second
    // one comes.
    const auto block = Bytes(1026, 1);
    // Push the indices past the wrap point first, so refusals are checked on a wrapped ring.
    ASSERT_TRUE(m_serial.QueueCommand(cmd::BlockWrite, Bytes(1500)));
    std::vector<std::uint8_t> sink(1501);
    m_serial.TransmitRing().Take(sink);
    // Both indices stand at 1501 now, and the 1027 bytes run on to 2528 - 2048 = 480.
    ASSERT_TRUE(m_serial.QueueCommand(cmd::BlockWrite, block));

    std::array<std::uint8_t, 6> six{};
    ASSERT_EQ(m_serial.TransmitRing().Take(six), 6);
    ASSERT_EQ(m_serial.TransmitRing().Count(), 1021);
    std::vector<std::uint8_t> before(1021);
    ASSERT_TRUE(m_serial.TransmitRing().Peek(before));
    // With 1021 bytes left there is room for 1026, one too few. Comparing the contents before and
    // after shows that no part of the refused frame got in.
    EXPECT_FALSE(m_serial.QueueCommand(cmd::BlockWrite, block));
    std::vector<std::uint8_t> after(1021);
    ASSERT_TRUE(m_serial.TransmitRing().Peek(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_serial.TransmitRing().Count() + m_serial.TransmitRing().Room(), 2047);

    std::array<std::uint8_t, 1> one{};
    // One byte less leaves 1020, and 1020 + 1027 fills the ring exactly.
    m_serial.TransmitRing().Take(one);
    EXPECT_TRUE(m_serial.QueueCommand(cmd::BlockWrite, block));
    EXPECT_EQ(m_serial.TransmitRing().Count(), 2047);
}

TEST_F(Transport, SendSliceSendsAtMost64AndWaitsForThePacer) {
    EXPECT_EQ(m_serial.SendSlice(), 0);
    EXPECT_TRUE(m_port.written().empty());

    const auto frame = Bytes(69, 1);
    // 70 bytes with the code, so one full slice of 64 and a rest of 6.
    ASSERT_TRUE(m_serial.QueueCommand(0, frame));
    EXPECT_EQ(m_serial.SendSlice(), 64);
    EXPECT_EQ(m_serial.TransmitRing().Count(), 6);

    m_port.holdPacer(true);
    // While the pacer holds, nothing leaves the ring, so the same 6 bytes go out later and in
    // order.
    EXPECT_EQ(m_serial.SendSlice(), 0);
    EXPECT_EQ(m_serial.TransmitRing().Count(), 6);
    m_port.holdPacer(false);
    EXPECT_EQ(m_serial.SendSlice(), 6);

    std::vector<std::uint8_t> expected{0};
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(m_port.written(), expected);
}

// At the end of a run the frames not yet begun are dropped, and the one whose head went to the
// writer keeps its tail, so the unit is not left in the middle of a frame.
TEST_F(Transport, DroppingTheFramesNotBegunKeepsTheTailOfTheOneUnderWay) {
    ASSERT_TRUE(m_serial.QueueCommand(1, Bytes(2)));   // 3 bytes
    ASSERT_TRUE(m_serial.QueueCommand(2, Bytes(99)));  // 100 bytes: 61 of them in the slice
    ASSERT_TRUE(m_serial.QueueCommand(3, Bytes(6)));   // 7 bytes
    ASSERT_EQ(m_serial.SendSlice(), 64);
    // The slice took 3 + 61 bytes, so 39 of the second frame stay and only the 7 of the third go.
    // Queued() is a running position and steps back with them, from 110 to 103.
    m_serial.DropFramesNotBegun();
    EXPECT_EQ(m_serial.TransmitRing().Count(), 39);
    EXPECT_EQ(m_serial.Queued(), 103u);
    EXPECT_EQ(m_serial.SendSlice(), 39);
    EXPECT_EQ(m_port.written().size(), 103u);

    // On a frame boundary nothing is under way: everything queued goes.
    ASSERT_TRUE(m_serial.QueueCommand(4, Bytes(6)));
    // All 103 bytes were handed over, which is the end of a frame, so the 7 new ones count as not
    // begun.
    m_serial.DropFramesNotBegun();
    EXPECT_EQ(m_serial.TransmitRing().Count(), 0);
    EXPECT_EQ(m_serial.Queued(), m_serial.Handed());
    ASSERT_TRUE(m_serial.QueueCommand(5, Bytes(2)));
    EXPECT_EQ(m_serial.SendSlice(), 3);
    EXPECT_EQ(m_serial.Handed(), m_serial.Queued());
}

// A lost link or a new connect forgets all that is queued, a begun frame's tail too, and the
// positions go on from what was handed over.
TEST_F(Transport, DroppingTheQueueForgetsEvenTheTailOfAFrameBegun) {
    ASSERT_TRUE(m_serial.QueueCommand(2, Bytes(99)));
    ASSERT_EQ(m_serial.SendSlice(), 64);
    // The 36 bytes left of the frame go too, and Queued() falls from 100 back to 64, where
    // Handed() stands.
    m_serial.DropQueued();
    EXPECT_EQ(m_serial.TransmitRing().Count(), 0);
    EXPECT_EQ(m_serial.Queued(), m_serial.Handed());
    ASSERT_TRUE(m_serial.QueueCommand(5, Bytes(2)));
    // The new frame covers positions 64 to 67. If the end of the dropped frame, 100, were still
    // remembered, these bytes would pass for its tail and be kept.
    m_serial.DropFramesNotBegun();
    EXPECT_EQ(m_serial.TransmitRing().Count(), 0) << "the frame after the drop had not begun";
}

TEST_F(Transport, SendSliceOnAClosedPortCountsTheLostBytesAndKeepsTheRest) {
    ASSERT_TRUE(m_serial.QueueCommand(0, Bytes(69)));
    ASSERT_TRUE(m_serial.QueueCommand(0, Bytes(9)));
    // The hold shows that a closed port does not wait for the pacer: the slice leaves the ring all
    // the same.
    m_port.holdPacer(true);
    m_serial.Close();
    // Closing never empties a ring.
    EXPECT_EQ(m_serial.TransmitRing().Count(), 80);
    // Of the 70 + 10 bytes queued, 64 are taken out and reach no port, and 16 remain.
    EXPECT_EQ(m_serial.SendSlice(), 64);
    EXPECT_EQ(m_serial.TransmitRing().Count(), 16);
    EXPECT_TRUE(m_port.written().empty());
}

struct FrameCase {
    std::uint8_t code;
    int length;
};

TEST_F(Transport, CutFrameWaitsForEachCodesWholePayload) {
    // Payload length for each code; those with 0 are whole frames as soon as the code byte is
    // there.
    const FrameCase cases[] = {{112, 20}, {161, 2048}, {165, 2048}, {172, 2}, {174, 6},
                               {255, 8},  {0, 0},      {113, 0},    {173, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Filled afresh, so bytes from the case before cannot pass for this one's.
        m_payload.fill(0xEE);
        std::vector<std::uint8_t> frame{c.code};
        const auto body = Bytes(c.length, 3);
        frame.insert(frame.end(), body.begin(), body.end());
        if (c.length > 0) {
            Feed({frame.begin(), frame.end() - 1});
            EXPECT_FALSE(m_serial.CutFrame(m_code, m_payload));
            // The code and all but one payload byte add up to the payload length. A failed cut
            // must leave them all, the code included, or the next try would start inside the
            // frame.
            EXPECT_EQ(m_serial.ReceiveRing().Count(), c.length);
            Feed({frame.back()});
        } else {
            Feed(frame);
        }
        ASSERT_TRUE(m_serial.CutFrame(m_code, m_payload));
        EXPECT_EQ(m_code, c.code);
        EXPECT_TRUE(std::equal(body.begin(), body.end(), m_payload.begin()));
        // Bytes beyond this frame keep what was there.
        if (c.length < rsp::MaxPayload) {
            EXPECT_EQ(m_payload[static_cast<std::size_t>(c.length)], 0xEE);
        }
        EXPECT_EQ(m_serial.ReceiveRing().Count(), 0);
        EXPECT_FALSE(m_serial.CutFrame(m_code, m_payload));
    }
}

TEST_F(Transport, StrayByteIsAFrameOfItsOwnAndTheNextFrameFollows) {
    Feed({0, rsp::RegisterValue, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(m_serial.CutFrame(m_code, m_payload));
    EXPECT_EQ(m_code, 0);
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 7);
    ASSERT_TRUE(m_serial.CutFrame(m_code, m_payload));
    EXPECT_EQ(m_code, rsp::RegisterValue);
    EXPECT_EQ(m_payload[5], 6);
}

TEST_F(Transport, StrayMemoryBlockCodeSwallowsTheNext2048Bytes) {
    Feed({rsp::MemoryBlock});
    std::vector<std::uint8_t> reports;
    // 103 reports of 21 bytes make 2163, more than the 2048 the stray code claims as its payload.
    for (int i = 0; i < 103; ++i) {
        reports.push_back(rsp::PositionReport);
        const auto body = Bytes(20, static_cast<std::uint8_t>(i));
        reports.insert(reports.end(), body.begin(), body.end());
    }
    ASSERT_EQ(reports.size(), 2163u);
    Feed({reports.begin(), reports.begin() + 2047});
    // The stray code and 2047 bytes make 2048, one short of the whole frame.
    EXPECT_FALSE(m_serial.CutFrame(m_code, m_payload));
    Feed({reports.begin() + 2047, reports.end()});
    ASSERT_TRUE(m_serial.CutFrame(m_code, m_payload));
    EXPECT_EQ(m_code, rsp::MemoryBlock);
    EXPECT_TRUE(std::equal(m_payload.begin(), m_payload.end(), reports.begin()));
    // The 115 bytes left are the last 10 of a report cut in two and five whole reports, so the
    // next cut starts in the middle of a report.
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 2163 - 2048);
}

TEST_F(Transport, OneNotificationReadsAtMost2047Bytes) {
    // queueInput only leaves the bytes at the port; it takes the raise below to have them read.
    m_port.queueInput(Bytes(2100));
    m_port.raise(IPort::DataReceived);
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 2047);
    EXPECT_EQ(m_port.waitingInput(), 53u);
}

TEST_F(Transport, ReceiveRingKeepsThe3071FirstBytesAndDropsTheRest) {
    const auto first = Bytes(2047, 0);
    const auto second = Bytes(2047, 100);
    Feed(first);
    Feed(second);
    ASSERT_EQ(m_serial.ReceiveRing().Count(), 3071);
    EXPECT_EQ(m_port.waitingInput(), 0u);
    std::vector<std::uint8_t> held(3071);
    ASSERT_TRUE(m_serial.ReceiveRing().Peek(held));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), held.begin()));
    // 2047 + 1024 = 3071. The other 1023 bytes of the second block were read from the port as
    // well, so they are lost and not left waiting.
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 1024, held.begin() + 2047));
}

TEST_F(Transport, EventsWithoutDataReceivedReadNothing) {
    m_port.feed(Bytes(5));
    const auto reads = m_port.readCalls();
    ASSERT_EQ(m_serial.ReceiveRing().Count(), 5);
    // Bytes wait at the port; only a data notification may fetch them.
    m_port.queueInput(Bytes(3));
    m_port.raise(IPort::Break | IPort::LineError);
    // The number of read calls shows that the port was not even asked.
    EXPECT_EQ(m_port.readCalls(), reads);
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 5);
    // The data bit counts even when other bits come with it.
    m_port.raise(IPort::DataReceived | IPort::LineError);
    EXPECT_EQ(m_serial.ReceiveRing().Count(), 8);
}

}  // namespace
}  // namespace vorn
