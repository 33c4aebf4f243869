/*
 * Checks FileText by passing it small byte vectors and comparing the whole returned string. The
 * leading bytes decide the path: FF FE or FE FF selects UTF-16 in that byte order, EF BB BF is
 * dropped, and input with no such mark comes back byte for byte. The cases share no state, and the
 * name is printed on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comp/FileText.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TextCase {
    const char* name;
    Bytes bytes;
    // Expected texts holding a zero byte are given as character lists, since a string literal
    // would end at the zero.
    std::string text;
};

TEST(FileText, Utf16BecomesUtf8AndAUtf8MarkIsDropped) {
    const TextCase cases[] = {
        {"plain bytes as they are",
         {'1', '\r', '\n', 0x00, 0xFF, '2'},
         {'1', '\r', '\n', 0, '\xFF', '2'}},
        {"empty", {}, ""},
        {"a lone FF is no mark", {0xFF}, "\xFF"},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, '5', '\n'}, "5\n"},
        {"UTF-16 little-endian", {0xFF, 0xFE, '1', 0, '\r', 0, '\n', 0, '-', 0, '2', 0}, "1\r\n-2"},
        {"UTF-16 big-endian", {0xFE, 0xFF, 0, '7', 0, ',', 0, '8'}, "7,8"},
        {"two and three UTF-8 bytes", {0xFF, 0xFE, 0xE9, 0x00, 0x5C, 0xD5}, "\xC3\xA9\xED\x95\x9C"},
        {"a surrogate pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"a lone surrogate",
         {0xFF, 0xFE, 0x3D, 0xD8, '9', 0},
         "\xEF\xBF\xBD"
         "9"},
        {"a zero unit stays a zero byte", {0xFF, 0xFE, '1', 0, 0, 0, '2', 0}, {'1', 0, '2'}},
        {"an odd last byte is left out", {0xFF, 0xFE, '4', 0, '5'}, "4"},
        {"the mark alone", {0xFE, 0xFF}, ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FileText(c.bytes), c.text) << c.name;
    }
}

}  // namespace
}  // namespace vorn
