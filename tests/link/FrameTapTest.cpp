/*
 * Checks two taps on the serial link: a frame observer that hears of whole frames, and a write
 * observer that hears of single bytes. Frames reach the first from CdsSerial, when QueueCommand
 * accepts one or CutFrame takes one out of the bytes the fake port delivered. Bytes reach the
 * second from BytePacer, at each Wrote that had a byte waiting.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/FakePort.h"
#include "link/BytePacer.h"
#include "link/CdsSerial.h"
#include "link/FrameObserver.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using Frame = std::pair<std::uint8_t, std::vector<std::uint8_t>>;

struct Recorder : IFrameObserver {
    std::vector<Frame> queued;
    std::vector<Frame> cut;
    void FrameQueued(std::uint8_t code, std::span<const std::uint8_t> payload) override {
        // The span only views bytes the recorder does not own, so they are copied to still be
        // there when the test compares them later.
        queued.emplace_back(code, std::vector<std::uint8_t>(payload.begin(), payload.end()));
    }
    void FrameCut(std::uint8_t code, std::span<const std::uint8_t> payload) override {
        cut.emplace_back(code, std::vector<std::uint8_t>(payload.begin(), payload.end()));
    }
};

TEST(FrameTap, TheObserverSeesFramesQueuedAndCutWholeAndNothingRefused) {
    FakePort port;
    CdsSerial serial(port);
    port.setEventHandler([&](unsigned bits) { serial.OnComEvent(bits); });
    port.open("/dev/ttyUSB0");
    Recorder seen;
    serial.SetFrameObserver(&seen);

    const std::vector<std::uint8_t> write = {0x74, 0x80, 0xE8, 0x03, 0x00, 0x00};
    EXPECT_TRUE(serial.QueueCommand(cmd::RegisterWrite, write));
    // A refused frame must not reach the observer, so the list checked next still holds just the
    // register write.
    EXPECT_FALSE(serial.QueueCommand(cmd::BlockWrite, std::vector<std::uint8_t>(4000)));
    EXPECT_EQ(seen.queued, (std::vector<Frame>{{cmd::RegisterWrite, write}}));

    // A progress report arrives in two pieces: it is seen once, when it is cut whole.
    std::uint8_t code = 0;
    std::array<std::uint8_t, rsp::MaxPayload> payload{};
    port.feed(std::vector<std::uint8_t>{rsp::ProgressReport, 0x0C});
    EXPECT_FALSE(serial.CutFrame(code, payload));
    EXPECT_TRUE(seen.cut.empty());
    port.feed(std::vector<std::uint8_t>{0x00});
    EXPECT_TRUE(serial.CutFrame(code, payload));
    EXPECT_EQ(seen.cut, (std::vector<Frame>{{rsp::ProgressReport, {0x0C, 0x00}}}));

    serial.SetFrameObserver(nullptr);
    // Queueing must also work with no observer set; the count stays at 1 because the recorder no
    // longer hears of frames.
    EXPECT_TRUE(serial.QueueCommand(cmd::IdlePoll, nullptr, 0));
    EXPECT_EQ(seen.queued.size(), 1u);
}

TEST(FrameTap, ThePacerTellsEachWrittenByteWithTheTimeSinceTheOneBefore) {
    FakeClock clock;
    BytePacer pacer(clock.source());
    std::vector<std::pair<std::uint8_t, std::optional<BytePacer::Clock::duration>>> told;
    pacer.SetWriteObserver([&](std::uint8_t byte, std::optional<BytePacer::Clock::duration> gap) {
        told.emplace_back(byte, gap);
    });
    const std::vector<std::uint8_t> bytes = {0x6D, 0x74, 0x80};
    pacer.Hand(bytes);
    pacer.Wrote();
    clock.advance(12ms);
    pacer.Wrote();
    clock.advance(30ms);
    pacer.Wrote();
    // Nothing waits: no write, nothing told.
    pacer.Wrote();
    using Told = std::pair<std::uint8_t, std::optional<BytePacer::Clock::duration>>;
    // Each gap runs from the write just before, not from the first: the third byte goes 42 ms
    // after the first but is told 30 ms. The first has no write before it, hence the empty gap.
    EXPECT_EQ(told, (std::vector<Told>{{0x6D, std::nullopt}, {0x74, 12ms}, {0x80, 30ms}}));
}

}  // namespace
}  // namespace vorn
