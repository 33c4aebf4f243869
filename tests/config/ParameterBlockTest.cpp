/*
 * Pins the parameter block's address arithmetic and least-significant-first byte order, first with
 * bytes placed by hand, so the reader is checked without the writer, and then with writes checked
 * both raw and by reading back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "config/ParameterBlock.h"

namespace vorn {
namespace {

TEST(ParameterBlock, ByteKIsAddress0x8000PlusK) {
    EXPECT_EQ(BlockOffset(0x8000), 0u);
    EXPECT_EQ(BlockOffset(0x8044), 0x44u);
    EXPECT_EQ(BlockOffset(0x83FC), 1020u);
    EXPECT_EQ(BlockAddress(0), 0x8000);
    EXPECT_EQ(BlockAddress(0x74), 0x8074);
    EXPECT_EQ(BlockAddress(1020), 0x83FC);
}

TEST(ParameterBlock, ARegisterIsItsFourBytesLeastSignificantFirst) {
    ParameterBlock block{};
    block[0x44] = 0xE8;
    block[0x45] = 0x03;
    block[0x46] = 0x00;
    block[0x47] = 0x80;
    EXPECT_EQ(BlockRegister(block, 0x8044), 0x800003E8u);
    block[1020] = 0x01;
    block[1023] = 0xFF;
    EXPECT_EQ(BlockRegister(block, 0x83FC), 0xFF000001u);
}

TEST(ParameterBlock, AWrittenRegisterReadsBackAndTouchesOnlyItsBytes) {
    // An address need not be a multiple of four, as 0x8001 shows, but all four bytes must fit:
    // 0x83FC ends at offset 1020 + 3 = 1023, the last one, while 0x83FD would need offset 1024.
    const struct {
        std::uint16_t address;
        bool stored;
    } rows[] = {{0x8000, true},  {0x8001, true},  {0x80F4, true},  {0x83FC, true},
                {0x83FD, false}, {0x83FF, false}, {0x8400, false}, {0x7FFC, false},
                {0x7FFF, false}, {0x8804, false}, {0x9000, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.address);
        EXPECT_EQ(InParameterBlock(r.address), r.stored);
        // Four guard bytes behind the block show a write that runs past its end.
        std::array<std::uint8_t, ParameterBlockSize + 4> guarded{};
        const std::span<std::uint8_t, ParameterBlockSize> block(guarded.data(), ParameterBlockSize);
        EXPECT_EQ(SetBlockRegister(block, r.address, 0xA1B2C3D4), r.stored);
        // No byte of 0xA1B2C3D4 is zero, so each one written over the zeroed array is counted; a
        // refused write must change nothing.
        const auto changed =
            std::count_if(guarded.begin(), guarded.end(), [](std::uint8_t b) { return b != 0; });
        EXPECT_EQ(changed, r.stored ? 4 : 0);
        // For an address below 0x8000 the unsigned subtraction below would wrap.
        if (!r.stored) continue;
        const std::size_t at = r.address - 0x8000u;
        EXPECT_EQ(guarded[at], 0xD4);
        EXPECT_EQ(guarded[at + 3], 0xA1);
        EXPECT_EQ(BlockRegister(block, r.address), 0xA1B2C3D4u);
    }
}

}  // namespace
}  // namespace vorn
