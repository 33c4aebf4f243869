/*
 * Checks the text report of a table: two heading lines, then a row per entry with its index, its
 * address and its value in decimal and hexadecimal. Lines splits the text at CR LF so that rows
 * can be compared by index.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "comp/TableReport.h"

namespace vorn {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text that ends in CR LF adds no empty last line, because the start then equals the size.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // The added words make a missing line end fail the comparison.
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(TableReport, HeadingThenOneRowPerEntryWithItsWordAddress) {
    TableEntries entries{};
    entries[0] = 5;
    entries[5] = -3;
    entries[511] = 127;
    entries[512] = -128;
    entries[1023] = -1;
    const std::vector<std::string> lines = Lines(WriteTableReport(entries));
    ASSERT_EQ(lines.size(), 2u + 1024u);
    EXPECT_EQ(lines[0], "Line, Position(um), Data(counts)");
    EXPECT_EQ(lines[1], std::string(36, '-'));
    EXPECT_EQ(lines[2], "0, 0x9000, 5(0x5)");
    EXPECT_EQ(lines[3], "1, 0x9002, 0(0x0)");
    EXPECT_EQ(lines[7], "5, 0x900a, -3(0xfd)");
    // Addresses advance two bytes per entry: 0x9000 + 2 * 511 = 0x93fe. Negative values appear in
    // hexadecimal as their 8-bit pattern, so -3 is 0xfd.
    EXPECT_EQ(lines[2 + 511], "511, 0x93fe, 127(0x7f)");
    EXPECT_EQ(lines[2 + 512], "512, 0x9400, -128(0x80)");
    EXPECT_EQ(lines.back(), "1023, 0x97fe, -1(0xff)");  // and nothing after its line end
}

}  // namespace
}  // namespace vorn
