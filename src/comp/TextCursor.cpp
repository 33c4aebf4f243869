/*
 * Steps through a text by moving a view over it and reads numbers at the current place without
 * moving. Drops go through Find, which keeps recent separator searches, and reads go through
 * BlanksEnd, which keeps the last run of white space; both work in offsets into the whole text, so
 * what they remember stays valid as the cursor moves forward. The reads are const but still update
 * the remembered white space.
 */
#include "comp/TextCursor.h"

#include <algorithm>
#include <cstdint>

#include "wire/LeadingNumber.h"

namespace vorn {
namespace {

constexpr NumberRules kIntRules{.tooLarge = NumberRules::TooLarge::Saturate};
constexpr NumberRules kFloatRules{};

bool IsSpace(char c) {
    return leading_number::IsBlank(c, NumberRules::Blanks::CSpace);
}

// The number at `at` read by `rules`; the end of its text, or 0 when there is none.
template <typename Number>
std::size_t Parse(std::string_view text, std::size_t at, const NumberRules& rules, Number& value) {
    const auto read = ReadLeadingNumberAndEnd<Number>(text.substr(at), rules);
    // 0 can stand for "no number" because a number takes up at least one character, so its end is
    // past 0.
    if (!read) return 0;
    value = read->value;
    return at + read->end;
}

// "%d": saturated at the int32 bounds, so a range check refuses a number too large.
std::size_t ParseInt(std::string_view text, std::size_t at, std::int32_t& value) {
    return Parse(text, at, kIntRules, value);
}

// "%f": "inf", "nan" and a number that does not fit a float are no number.
std::size_t ParseFloat(std::string_view text, std::size_t at, float& value) {
    return Parse(text, at, kFloatRules, value);
}

}  // namespace

std::size_t TextCursor::BlanksEnd(std::size_t at) const {
    // After a scan found blanks from 10 to 50, a read starting at 20 gets 50 at once. The initial
    // m_blanksFrom of npos matches no offset.
    if (m_blanksFrom <= at && at <= m_blanksTo) return m_blanksTo;
    std::size_t end = at;
    while (end < m_text.size() && IsSpace(m_text[end])) ++end;
    m_blanksFrom = at;
    m_blanksTo = end;
    return end;
}

std::size_t TextCursor::Find(char separator) {
    const std::size_t start = Offset();
    for (const Search& search : m_searches) {
        // A search from 0 that found its separator at 40 answers a start of 25, but not 41. A
        // failed search has npos, the largest value, as its end, so it answers every later start
        // too.
        if (search.separator == separator && search.from <= start && start <= search.at) {
            return search.at;
        }
    }
    const std::size_t at = m_text.find(separator, start);
    m_searches[m_nextSearch] = {separator, start, at};
    // The slots are reused in turn, so the oldest search is the one overwritten.
    m_nextSearch = (m_nextSearch + 1) % m_searches.size();
    return at;
}

void TextCursor::DropThrough(char separator) {
    const std::size_t at = Find(separator);
    // Find returns an offset into the whole text: in "ab,cd" with the cursor at 1 it gives 2, and
    // 2 + 1 - 1 removes "b,".
    if (at != std::string_view::npos) m_rest.remove_prefix(at + 1 - Offset());
}

void TextCursor::DropThroughLineFeeds(int count) {
    for (int i = 0; i < count; ++i) DropThrough('\n');
}

void TextCursor::Drop(std::size_t count) {
    m_rest.remove_prefix(std::min(count, m_rest.size()));
}

void TextCursor::DropLine() {
    const std::size_t at = Find('\n');
    m_rest.remove_prefix(at == std::string_view::npos ? m_rest.size() : at + 1 - Offset());
}

std::string_view TextCursor::TakeLine() {
    // Without a line feed, find gives npos and substr takes the rest. A carriage return before the
    // line feed stays in the line.
    const std::string_view line = m_rest.substr(0, m_rest.find('\n'));
    DropLine();
    return line;
}

bool TextCursor::ReadInt(std::int32_t& target) const {
    std::int32_t value = 0;
    if (ParseInt(m_text, BlanksEnd(Offset()), value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadFloat(float& target) const {
    float value = 0.0f;
    if (ParseFloat(m_text, BlanksEnd(Offset()), value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadWordThenInt(std::int32_t& target) const {
    std::size_t at = BlanksEnd(Offset());
    const std::size_t wordStart = at;
    while (at < m_text.size() && !IsSpace(m_text[at])) ++at;
    // Only blanks or nothing remained, so there is no word to skip.
    if (at == wordStart) return false;
    std::int32_t value = 0;
    if (ParseInt(m_text, BlanksEnd(at), value) == 0) return false;
    target = value;
    return true;
}

bool TextCursor::ReadTwoFloats(float& first, float& second) const {
    float a = 0.0f;
    float b = 0.0f;
    const std::size_t end = ParseFloat(m_text, BlanksEnd(Offset()), a);
    // Both values are parsed into locals first, so a missing second number leaves the first target
    // untouched as well.
    if (end == 0 || ParseFloat(m_text, BlanksEnd(end), b) == 0) return false;
    first = a;
    second = b;
    return true;
}

}  // namespace vorn
