#include <gtest/gtest.h>

#include <string>

#include "comp/ByteListFile.h"

namespace vorn {
namespace {

TEST(ByteListFile, EachLineGivesTheLowEightBitsOfItsNumber) {
    struct Case {
        std::string line;
        int entry;
    };
    const Case cases[] = {{"200", -56},  {"-1", -1},        {"256", 0},  {"127", 127},
                          {"128", -128}, {"  -129 x", 127}, {"511", -1}, {"1000", -24}};
    for (const Case& c : cases) {
        const TableEntries entries = ReadByteListFile(c.line + "\r\n", TableEntries{});
        EXPECT_EQ(entries[0], c.entry) << c.line;
    }
}

TEST(ByteListFile, EntriesWithoutANumberKeepTheirValue) {
    TableEntries previous;
    previous.fill(9);
    const TableEntries entries = ReadByteListFile("1\r\n2\r\nx\r\n4", previous);
    EXPECT_EQ(entries[0], 1);
    EXPECT_EQ(entries[1], 2);
    EXPECT_EQ(entries[2], 9);  // "x" is no number
    EXPECT_EQ(entries[3], 4);  // the last line needs no line end, and is read once
    EXPECT_EQ(entries[4], 9);  // fewer than 1024 lines
    EXPECT_EQ(entries[1023], 9);
}

TEST(ByteListFile, AnEmptyLineLetTheNextNumberServeTwice) {
    // "%d" skips the empty line's line feed, and only that line feed is then dropped.
    const TableEntries entries = ReadByteListFile("5\n\n7\n8\n", TableEntries{});
    EXPECT_EQ(entries[0], 5);
    EXPECT_EQ(entries[1], 7);
    EXPECT_EQ(entries[2], 7);
    EXPECT_EQ(entries[3], 8);
}

TEST(ByteListFile, WrittenEntriesReadBackAlsoBeyondASingleRead) {
    TableEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = static_cast<std::int8_t>(static_cast<int>(i % 256) - 128);
    }
    const std::string text = WriteByteListFile(entries);
    EXPECT_EQ(text.substr(0, 11), "-128\r\n-127\r");
    // Padded lines push the last entries past 8192 bytes; the whole text is read.
    std::string padded;
    for (const std::int8_t entry : entries) padded += "        " + std::to_string(entry) + "\r\n";
    ASSERT_GT(padded.size(), 8192u);
    EXPECT_EQ(ReadByteListFile(text, TableEntries{}), entries);
    EXPECT_EQ(ReadByteListFile(padded, TableEntries{}), entries);
}

}  // namespace
}  // namespace vorn
