#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <numeric>
#include <vector>

#include "fakes/FakePort.h"
#include "link/CdsSerial.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes Numbered(int n, std::uint8_t first) {
    Bytes v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

Bytes Frame(std::uint8_t code, const Bytes& payload) {
    Bytes frame{code};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// The transport on a port that paces its bytes out on a test clock, with the tool's own pacer.
struct PacedTransport {
    PacedTransport() {
        port.pace();
        port.open(Device);
    }

    // Slices handed over whenever the previous one has gone, until nothing is left to send.
    void SendEverything() {
        for (int i = 0; i < 10000 && !(port.pacerIdle() && serial.TransmitRing().Count() == 0);
             ++i) {
            serial.SendSlice();
            port.runPacer(1ms);
        }
    }

    static constexpr const char* Device = "/dev/ttyUSB0";
    FakePort port;
    CdsSerial serial{port};
};

TEST(PacedTransport, SendSliceTakesTheNextSliceOnlyOnceThePreviousHasGoneOut) {
    PacedTransport t;
    const Bytes payload = Numbered(99, 1);
    ASSERT_TRUE(t.serial.QueueCommand(0xA0, payload));
    EXPECT_EQ(t.serial.SendSlice(), 64);
    // The 64 bytes leave 11 ms apart: the last one 693 ms after the first.
    t.port.runPacer(692ms);
    EXPECT_EQ(t.port.written().size(), 63u);
    EXPECT_FALSE(t.port.pacerIdle());
    EXPECT_EQ(t.serial.SendSlice(), 0);
    EXPECT_EQ(t.serial.TransmitRing().Count(), 36);
    t.port.runPacer(1ms);
    EXPECT_EQ(t.port.written().size(), 64u);
    EXPECT_TRUE(t.port.pacerIdle());
    EXPECT_EQ(t.serial.SendSlice(), 36);
    // The next slice's first byte still keeps its gap to the last byte of the one before.
    t.port.runPacer(10999us);
    EXPECT_EQ(t.port.written().size(), 64u);
    t.port.runPacer(1us);
    EXPECT_EQ(t.port.written().size(), 65u);
    t.SendEverything();
    EXPECT_EQ(t.port.written(), Frame(0xA0, payload));
}

TEST(PacedTransport, CloseInTheMiddleOfASliceHoldsTheRestForTheSameDeviceOnly) {
    struct Case {
        const char* name;
        // What happens between the close and the next open.
        bool dropUnsent;
        bool failedOpenFirst;
        const char* reopened;
        bool restFollows;
    };
    const Case cases[] = {
        {"reopened on the same device", false, false, "/dev/ttyUSB0", true},
        {"opened on another device", false, false, "/dev/ttyUSB1", false},
        {"a failed open of the same device first", false, true, "/dev/ttyUSB0", false},
        {"dropped before the reopen", true, false, "/dev/ttyUSB0", false},
    };
    const Bytes first = Frame(0x10, Numbered(39, 1));
    const Bytes next = Frame(0x20, Numbered(3, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedTransport t;
        ASSERT_TRUE(t.serial.QueueCommand(0x10, Numbered(39, 1)));
        ASSERT_EQ(t.serial.SendSlice(), 40);
        t.port.runPacer(55ms);  // bytes at 0, 11, ... 55 ms
        ASSERT_EQ(t.port.written().size(), 6u);
        t.serial.Close();
        EXPECT_TRUE(t.port.pacerIdle());
        if (c.dropUnsent) t.serial.DropUnsent();
        t.port.runPacer(1s);
        EXPECT_EQ(t.port.written().size(), 6u);

        if (c.failedOpenFirst) {
            t.port.failOpenOf(c.reopened, OpenFailure::InUse);
            ASSERT_FALSE(t.port.open(c.reopened));
            t.port.allowOpens();
        }
        ASSERT_TRUE(t.port.open(c.reopened));
        EXPECT_EQ(t.port.pacerIdle(), !c.restFollows);
        ASSERT_TRUE(t.serial.QueueCommand(0x20, Numbered(3, 200)));
        t.SendEverything();

        Bytes expected(first.begin(), first.begin() + 6);
        if (c.restFollows) expected.insert(expected.end(), first.begin() + 6, first.end());
        expected.insert(expected.end(), next.begin(), next.end());
        EXPECT_EQ(t.port.written(), expected);
    }
}

}  // namespace
}  // namespace vorn
