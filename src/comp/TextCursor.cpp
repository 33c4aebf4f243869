#include "comp/TextCursor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace vorn {
namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at;
}

// The integer at `at` (after white space and an optional sign); its end, or 0 when there is none.
std::size_t ParseInt(std::string_view text, std::size_t at, std::int32_t& value) {
    at = SkipSpace(text, at);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) return 0;
    // Accumulated past the int32 range only as far as needed to know it is out of range.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[at] - '0');
        ++at;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    } else if (signedValue < std::numeric_limits<std::int32_t>::min()) {
        value = std::numeric_limits<std::int32_t>::min();
    } else {
        value = static_cast<std::int32_t>(signedValue);
    }
    return at;
}

// The decimal number at `at`, read like ParseInt; its end, or 0 when there is none or it does
// not fit a float.
std::size_t ParseFloat(std::string_view text, std::size_t at, float& value) {
    at = SkipSpace(text, at);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const bool digit = at < text.size() && IsDigit(text[at]);
    const bool point = at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1]);
    if (!digit && !point) return 0;
    // from_chars ignores the locale, so a decimal point always reads as one.
    float parsed = 0.0f;
    const std::from_chars_result read = std::from_chars(text.data() + at, text.data() + text.size(),
                                                        parsed, std::chars_format::general);
    if (read.ec != std::errc{}) return 0;
    value = negative ? -parsed : parsed;
    return static_cast<std::size_t>(read.ptr - text.data());
}

}  // namespace

void TextCursor::DropThrough(char separator) {
    const std::size_t at = m_rest.find(separator);
    if (at != std::string_view::npos) m_rest.remove_prefix(at + 1);
}

void TextCursor::DropThroughLineFeeds(int count) {
    for (int i = 0; i < count; ++i) DropThrough('\n');
}

void TextCursor::Drop(std::size_t count) {
    m_rest.remove_prefix(std::min(count, m_rest.size()));
}

void TextCursor::DropLine() {
    const std::size_t at = m_rest.find('\n');
    Drop(at == std::string_view::npos ? m_rest.size() : at + 1);
}

std::string_view TextCursor::TakeLine() {
    const std::string_view line = m_rest.substr(0, m_rest.find('\n'));
    DropLine();
    return line;
}

bool TextCursor::ReadInt(std::int32_t& target) const {
    std::int32_t value = 0;
    if (ParseInt(m_rest, 0, value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadFloat(float& target) const {
    float value = 0.0f;
    if (ParseFloat(m_rest, 0, value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadWordThenInt(std::int32_t& target) const {
    std::size_t at = SkipSpace(m_rest, 0);
    const std::size_t wordStart = at;
    while (at < m_rest.size() && !IsSpace(m_rest[at])) ++at;
    if (at == wordStart) return false;
    std::int32_t value = 0;
    if (ParseInt(m_rest, at, value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadTwoFloats(float& first, float& second) const {
    float a = 0.0f;
    float b = 0.0f;
    const std::size_t end = ParseFloat(m_rest, 0, a);
    if (end == 0 || ParseFloat(m_rest, end, b) == 0) return false;
    first = a;
    second = b;
    return true;
}

}  // namespace vorn
