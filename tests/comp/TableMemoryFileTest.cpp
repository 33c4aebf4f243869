/*
 * Checks the 2048-byte memory image of a table and its file form. TableMemoryFor spreads 1024
 * entries over byte pairs, using the even bytes for connector 1 and the odd ones for connector 2.
 * ReadTableMemoryFile takes the even bytes back whatever the image was made for, so entries
 * survive the round trip only through connector 1's image. WriteTableMemoryFile passes both lanes
 * on unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "comp/CompTexts.h"
#include "comp/TableMemoryFile.h"

namespace vorn {
namespace {

TableEntries Ramp() {
    TableEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Since 7 and 256 share no factor, each run of 256 entries takes every signed byte value
        // once, from -128 and -121 onward. Both limits are thus covered.
        entries[i] = static_cast<std::int8_t>(static_cast<int>(i * 7 % 256) - 128);
    }
    return entries;
}

TEST(TableMemory, EachConnectorHasItsByteLaneAndZerosTheOther) {
    const TableEntries entries = Ramp();
    const std::optional<TableMemory> cn1 = TableMemoryFor(entries, 1);
    const std::optional<TableMemory> cn2 = TableMemoryFor(entries, 2);
    ASSERT_TRUE(cn1 && cn2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto entry = static_cast<std::uint8_t>(entries[i]);
        ASSERT_EQ((*cn1)[2 * i], entry) << i;
        ASSERT_EQ((*cn1)[2 * i + 1], 0) << i;
        ASSERT_EQ((*cn2)[2 * i], 0) << i;
        ASSERT_EQ((*cn2)[2 * i + 1], entry) << i;
    }
    EXPECT_FALSE(TableMemoryFor(entries, 3));
    EXPECT_FALSE(TableMemoryFor(entries, 4));
    EXPECT_FALSE(TableMemoryFor(entries, 0));
}

TEST(TableMemoryFile, LoadsCn1sLaneWhicheverConnectorItWasSavedFor) {
    std::vector<std::uint8_t> bytes(TableMemorySize);
    // Neighbouring bytes differ by 13 modulo 256, so reading the odd lane by mistake would fail
    // for each entry.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13);
    const TableMemoryFileRead read = ReadTableMemoryFile(bytes);
    EXPECT_EQ(read.refusal, "");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(read.entries[i]), bytes[2 * i]) << i;
    }
    // A file saved after a CN2 download: the even bytes are zero, so are the entries.
    const TableMemoryFileRead cn2 = ReadTableMemoryFile(*TableMemoryFor(Ramp(), 2));
    EXPECT_EQ(cn2.entries, TableEntries{});
    EXPECT_EQ(ReadTableMemoryFile(*TableMemoryFor(Ramp(), 1)).entries, Ramp());
}

TEST(TableMemoryFile, AShortFileIsRefusedAndALongOneReadForItsFirst2048Bytes) {
    // Empty, a single byte, and one byte less than a full image: the last shows that the limit is
    // exact.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2047}}) {
        EXPECT_EQ(ReadTableMemoryFile(std::vector<std::uint8_t>(size, 1)).refusal,
                  comp_text::ShortTableMemoryFile)
            << size;
    }
    std::vector<std::uint8_t> longer(TableMemorySize, 3);
    longer.resize(TableMemorySize + 10, 99);
    const TableMemoryFileRead read = ReadTableMemoryFile(longer);
    EXPECT_EQ(read.refusal, "");
    // Entry 1023 comes from byte 2046, the last even byte of the image. The ten extra bytes hold
    // 99, so a read aligned to the file's end would not give 3 here.
    EXPECT_EQ(read.entries[1023], 3);
}

TEST(TableMemoryFile, IsTheMemoryBlockAsItArrived) {
    TableMemory block{};
    // The value wraps every 256 bytes and fills both lanes, so a writer that cleared or swapped a
    // lane would be noticed.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(255 - i);
    const std::vector<std::uint8_t> file = WriteTableMemoryFile(block);
    EXPECT_EQ(file, std::vector<std::uint8_t>(block.begin(), block.end()));
}

}  // namespace
}  // namespace vorn
