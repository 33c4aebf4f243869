/*
 * Checks how a table of signed 8-bit entries is sent as two block-write payloads of 512 entries,
 * each entry filling one byte of a 16-bit word and leaving the other zero. Start takes the entries
 * and a connector number, and gives a download for connectors 1 and 2 but none for 3 and 4. Half
 * then yields the payload of either half from what Start was given, so later changes to the
 * caller's table must not show. Wire puts the command code in front, so that whole messages can be
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "comp/TableDownload.h"
#include "wire/Codes.h"

namespace vorn {
namespace {

// The payload starts with the address, not the code, so a byte at index n of the payload is at n +
// 1 here.
std::vector<std::uint8_t> Wire(const BlockWritePayload& payload) {
    std::vector<std::uint8_t> wire(1 + payload.size());
    wire[0] = cmd::BlockWrite;
    std::copy(payload.begin(), payload.end(), wire.begin() + 1);
    return wire;
}

TableEntries Entries() {
    TableEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The index is made an int before 100 is subtracted, as the unsigned type would wrap below
        // zero. Values repeat after 200 entries, not 512, so entry j differs from entry 512 + j
        // and swapped halves would show.
        entries[i] = static_cast<std::int8_t>(static_cast<int>(i % 200) - 100);
    }
    entries[0] = 5;
    entries[1] = -3;
    entries[512] = 0x12;
    entries[513] = -128;
    return entries;
}

TEST(TableDownload, EachHalfCarriesItsAddressAndTheEntriesInTheConnectorsByteLane) {
    struct Case {
        int connector;
        std::vector<std::uint8_t> firstStart;  // code, address, the first two words
        std::vector<std::uint8_t> secondStart;
    };
    // The address is sent high byte first: 0x9000 for the first half, and 0x9400 for the second,
    // 1024 data bytes further on.
    const Case cases[] = {
        {1, {0x78, 0x00, 0x90, 0x05, 0x00, 0xFD, 0x00}, {0x78, 0x00, 0x94, 0x12, 0x00, 0x80, 0x00}},
        {2, {0x78, 0x00, 0x90, 0x00, 0x05, 0x00, 0xFD}, {0x78, 0x00, 0x94, 0x00, 0x12, 0x00, 0x80}},
    };
    const TableEntries entries = Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connector);
        const std::optional<TableDownload> download = TableDownload::Start(entries, c.connector);
        ASSERT_TRUE(download);
        const std::vector<std::uint8_t> first = Wire(download->Half(TableHalf::First));
        const std::vector<std::uint8_t> second = Wire(download->Half(TableHalf::Second));
        // One code byte, two address bytes and 512 words of two bytes make 1027. The sizes are
        // asserted before the ranges and indexes below rely on them.
        ASSERT_EQ(first.size(), 1027u);
        ASSERT_EQ(second.size(), 1027u);
        EXPECT_EQ(std::vector<std::uint8_t>(first.begin(), first.begin() + 7), c.firstStart);
        EXPECT_EQ(std::vector<std::uint8_t>(second.begin(), second.begin() + 7), c.secondStart);
        // Word j of half h: entry 512 h + j in the connector's lane, 0 in the other.
        const std::size_t lane = c.connector == 1 ? 0 : 1;
        for (std::size_t j = 0; j < 512; ++j) {
            // The 3 skips code and address. For connector 2 and j = 1 the index is 3 + 2 + 1 = 6,
            // which holds 0xFD, the byte of -3.
            ASSERT_EQ(first[3 + 2 * j + lane], static_cast<std::uint8_t>(entries[j])) << j;
            ASSERT_EQ(first[3 + 2 * j + (1 - lane)], 0) << j;
            ASSERT_EQ(second[3 + 2 * j + lane], static_cast<std::uint8_t>(entries[512 + j])) << j;
            ASSERT_EQ(second[3 + 2 * j + (1 - lane)], 0) << j;
        }
    }
}

TEST(TableDownload, IsNeverBuiltForCn3OrCn4) {
    EXPECT_FALSE(TableDownload::Start(Entries(), 3));
    EXPECT_FALSE(TableDownload::Start(Entries(), 4));
}

TEST(TableDownload, TheSecondHalfBelongsToTheTableTheDownloadStartedWith) {
    TableEntries entries = Entries();
    const std::optional<TableDownload> download = TableDownload::Start(entries, 1);
    ASSERT_TRUE(download);
    entries.fill(0);  // e.g. a conversion rebuilding the working table mid-download
    const BlockWritePayload second = download->Half(TableHalf::Second);
    // Index 2 is the first data byte after the address, so this is entry 512.
    EXPECT_EQ(second[2], 0x12);
    EXPECT_EQ(download->Memory(), TableMemoryFor(Entries(), 1));
}

TEST(TableDownload, AClearedTableSendsZerosInBothLanes) {
    const std::optional<TableDownload> download = TableDownload::Start(TableEntries{}, 2);
    ASSERT_TRUE(download);
    for (TableHalf half : {TableHalf::First, TableHalf::Second}) {
        const BlockWritePayload payload = download->Half(half);
        EXPECT_EQ(std::vector<std::uint8_t>(payload.begin() + 2, payload.end()),
                  std::vector<std::uint8_t>(BlockWriteDataSize, 0));
    }
}

}  // namespace
}  // namespace vorn
