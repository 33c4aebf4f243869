/*
 * Checks the byte ring at its edges: no storage, full, wrapped and released. One slot stays free,
 * so a ring of 8 holds 7 bytes. Push stores what fits and returns false if anything was left over,
 * Take hands out up to what is held, and Peek copies without removing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "link/CByteRing.h"

namespace vorn {
namespace {

std::vector<std::uint8_t> Bytes(int n, std::uint8_t first) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

std::vector<std::uint8_t> PeekAll(const CByteRing& ring) {
    // Sized to Count(), because a peek for more than is held fails.
    std::vector<std::uint8_t> v(static_cast<std::size_t>(ring.Count()));
    EXPECT_TRUE(ring.Peek(v));
    return v;
}

TEST(ByteRing, WithoutStorageRefusesEverything) {
    CByteRing ring;
    std::array<std::uint8_t, 1> one{7};
    EXPECT_EQ(ring.Capacity(), 0);
    EXPECT_EQ(ring.Room(), 0);
    EXPECT_FALSE(ring.Push(one));
    EXPECT_FALSE(ring.Peek(one));
    EXPECT_EQ(ring.Take(one), 0);
    EXPECT_EQ(ring.Count(), 0);
}

TEST(ByteRing, KeepsOneSlotFreeAndStopsAtTheFirstByteThatDoesNotFit) {
    CByteRing ring;
    ASSERT_EQ(ring.Allocate(8), 8);
    EXPECT_EQ(ring.Room(), 7);
    EXPECT_FALSE(ring.Push(Bytes(9, 1)));
    EXPECT_EQ(ring.Count(), 7);
    EXPECT_EQ(ring.Room(), 0);
    EXPECT_EQ(PeekAll(ring), Bytes(7, 1));
}

TEST(ByteRing, WrappedIndicesKeepCountRoomAndOrder) {
    CByteRing ring;
    ring.Allocate(8);
    ASSERT_TRUE(ring.Push(Bytes(6, 1)));
    std::array<std::uint8_t, 5> five{};
    ASSERT_EQ(ring.Take(five), 5);
    // Write index now wraps below the read index.
    ASSERT_TRUE(ring.Push(Bytes(4, 20)));
    // Ten bytes written put the write index at 10 - 8 = 2 and five taken put the read index at 5,
    // so 2 - 5 + 8 = 5 are held.
    EXPECT_EQ(ring.Count(), 5);
    EXPECT_EQ(ring.Count() + ring.Room(), 7);

    const std::vector<std::uint8_t> expected{6, 20, 21, 22, 23};
    EXPECT_EQ(PeekAll(ring), expected);

    // A refused push of a whole block changes nothing when not even its first byte fits.
    ASSERT_TRUE(ring.Push(Bytes(2, 30)));
    // The ring is full here, 5 + 2 = 7.
    EXPECT_FALSE(ring.Push(Bytes(3, 40)));
    EXPECT_EQ(ring.Count(), 7);

    std::array<std::uint8_t, 16> all{};
    // Asking for 16 is no error: Take returns the 7 it had, where Peek would refuse.
    EXPECT_EQ(ring.Take(all), 7);
    const std::array<std::uint8_t, 7> out{6, 20, 21, 22, 23, 30, 31};
    EXPECT_TRUE(std::equal(out.begin(), out.end(), all.begin()));
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.Take(all), 0);
}

TEST(ByteRing, PeekOfMoreThanHeldFailsAndRemovesNothing) {
    CByteRing ring;
    ring.Allocate(16);
    ring.Push(Bytes(3, 1));
    std::array<std::uint8_t, 4> four{};
    EXPECT_FALSE(ring.Peek(four));
    EXPECT_EQ(ring.Count(), 3);
}

TEST(ByteRing, ReleaseLeavesAnEmptyRingWithoutStorage) {
    CByteRing ring;
    ring.Allocate(16);
    // More bytes than the next storage can hold, so a count left over from here would show.
    ring.Push(Bytes(10, 1));
    ring.Release();
    EXPECT_EQ(ring.Capacity(), 0);
    EXPECT_EQ(ring.Count(), 0);
    // Storage obtained again starts empty rather than claiming stale bytes beyond its end.
    ASSERT_EQ(ring.Allocate(4), 4);
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_TRUE(ring.Push(Bytes(3, 1)));
}

}  // namespace
}  // namespace vorn
