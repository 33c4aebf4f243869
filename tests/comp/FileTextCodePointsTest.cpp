#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "comp/FileText.h"

// UTF-16 text becomes UTF-8 at the edges of each encoding length and of the surrogate range, in
// both byte orders: the expected bytes are the UTF-8 of each code point written out.
namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct CodePoint {
    const char* name;
    Bytes units;  // little-endian code units, without the mark
    std::string text;
};

const CodePoint kCodePoints[] = {
    {"U+007F", {0x7F, 0x00}, "\x7F"},
    {"U+0080", {0x80, 0x00}, "\xC2\x80"},
    {"U+07FF", {0xFF, 0x07}, "\xDF\xBF"},
    {"U+0800", {0x00, 0x08}, "\xE0\xA0\x80"},
    {"U+D7FF", {0xFF, 0xD7}, "\xED\x9F\xBF"},
    {"U+E000", {0x00, 0xE0}, "\xEE\x80\x80"},
    {"U+FFFF", {0xFF, 0xFF}, "\xEF\xBF\xBF"},
    {"U+10000", {0x00, 0xD8, 0x00, 0xDC}, "\xF0\x90\x80\x80"},
    {"U+10FFFF", {0xFF, 0xDB, 0xFF, 0xDF}, "\xF4\x8F\xBF\xBF"},
    {"a pair, then two units",
     {0x00, 0xD8, 0x00, 0xDC, 'A', 0x00, 'B', 0x00},
     "\xF0\x90\x80\x80"
     "AB"},
    {"a lone low surrogate", {0x00, 0xDC}, "\xEF\xBF\xBD"},
    {"the last low surrogate alone", {0xFF, 0xDF}, "\xEF\xBF\xBD"},
    {"the last high surrogate alone", {0xFF, 0xDB}, "\xEF\xBF\xBD"},
};

TEST(FileTextCodePoints, LittleEndian) {
    for (const CodePoint& c : kCodePoints) {
        Bytes bytes = {0xFF, 0xFE};
        bytes.insert(bytes.end(), c.units.begin(), c.units.end());
        EXPECT_EQ(FileText(bytes), c.text) << c.name;
    }
}

TEST(FileTextCodePoints, BigEndian) {
    for (const CodePoint& c : kCodePoints) {
        Bytes bytes = {0xFE, 0xFF};
        for (std::size_t i = 0; i + 1 < c.units.size(); i += 2) {
            bytes.push_back(c.units[i + 1]);
            bytes.push_back(c.units[i]);
        }
        EXPECT_EQ(FileText(bytes), c.text) << c.name;
    }
}

// A high surrogate whose pair would need a byte past the end stays alone, however the bytes
// beyond the text's own would continue it.
TEST(FileTextCodePoints, APairIsNeverCompletedPastTheLastByte) {
    const Bytes buffer = {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(FileText(std::span(buffer).first(5)), "\xEF\xBF\xBD");
    EXPECT_EQ(FileText(buffer), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace vorn
