/*
 * Turns a file's bytes into text by its leading bytes: a two-byte mark selects the UTF-16 decoder
 * and its byte order, a UTF-8 mark is cut off, and other input is copied unchecked. The decoder
 * walks the code units in order, joins surrogate pairs and passes each code point to the UTF-8
 * encoder, which appends to the growing result. No state outlives a call.
 */
#include "comp/FileText.h"

#include <cstddef>
#include <initializer_list>

namespace vorn {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The branches pick one to four bytes by the size of c: 0xC9C4 takes three, 0xEC 0xA7 0x84. The
// top branch relies on c being at most 0x10FFFF, which is the largest value a surrogate pair can
// form.
void AppendUtf8(std::string& text, char32_t c) {
    const auto byte = [](char32_t bits) {
        return static_cast<char>(static_cast<unsigned char>(bits));
    };
    if (c < 0x80) {
        text += byte(c);
    } else if (c < 0x800) {
        text += byte(0xC0 | (c >> 6));
        text += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += byte(0xE0 | (c >> 12));
        text += byte(0x80 | ((c >> 6) & 0x3F));
        text += byte(0x80 | (c & 0x3F));
    } else {
        text += byte(0xF0 | (c >> 18));
        text += byte(0x80 | ((c >> 12) & 0x3F));
        text += byte(0x80 | ((c >> 6) & 0x3F));
        text += byte(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code units after the byte order mark; an odd last byte is no unit and is left out.
std::string FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const char32_t first = bytes[i];
        const char32_t second = bytes[i + 1];
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // The bound on i + 3 comes before the second unitAt, which reads both bytes of the next
        // unit. 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            // Together with the loop's own step this passes the low half, which would otherwise
            // come round again as an unpaired one.
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(text, kReplacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark) {
    if (bytes.size() < mark.size()) return false;
    std::size_t i = 0;
    for (const std::uint8_t b : mark) {
        if (bytes[i++] != b) return false;
    }
    return true;
}

}  // namespace

std::string FileText(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0xFF, 0xFE})) return FromUtf16(bytes, false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return FromUtf16(bytes, true);
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return {bytes.begin() + 3, bytes.end()};
    return {bytes.begin(), bytes.end()};
}

}  // namespace vorn
