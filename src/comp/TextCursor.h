#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// The tool's way of reading its text files: drop the text through the next separator, then read
// a number at the start of what remains. A read never removes text, and a read that fails leaves
// its target unchanged, as the files' readers rely on.
//
// A file may be 16 MB of blank lines, or lack the separator a reader looks for 2048 times: each
// read and each drop would scan the same text again. The cursor remembers where its last scans
// ended, so reading a whole file stays one pass over it.
class TextCursor {
  public:
    explicit TextCursor(std::string_view text) : m_text(text), m_rest(text) {}

    std::string_view Rest() const { return m_rest; }
    bool AtEnd() const { return m_rest.empty(); }

    // Removes the text up to and including the first `separator`; nothing when there is none.
    void DropThrough(char separator);
    // Drops through a line feed `count` times (nothing more once none is left).
    void DropThroughLineFeeds(int count);
    // Removes the first `count` characters (all of them when fewer remain).
    void Drop(std::size_t count);
    // Drops the current line: through the next line feed or, when none follows, to the end, so
    // that a last line without one is not read again.
    void DropLine();
    // The text up to the first line feed, which is dropped with it; the rest of the text when no
    // line feed follows, so a last line without one still counts.
    std::string_view TakeLine();

    // "%d": a decimal integer after leading white space, saturated at the int32 bounds.
    bool ReadInt(std::int32_t& target) const;
    // "%f": a decimal number after leading white space ("inf" and "nan" are no numbers).
    bool ReadFloat(float& target) const;
    // "%s %d": a word, then the integer after it.
    bool ReadWordThenInt(std::int32_t& target) const;
    // "%f %f": both numbers or, when either is missing, neither.
    bool ReadTwoFloats(float& first, float& second) const;

  private:
    // Offsets below are into the whole text.
    std::size_t Offset() const { return m_text.size() - m_rest.size(); }
    // The first character at or after `at` that is no white space (the text's size if none).
    std::size_t BlanksEnd(std::size_t at) const;
    // The first `separator` at or after the cursor, or npos.
    std::size_t Find(char separator);

    // A search for a separator from `from` found it first at `at` (npos: nowhere after `from`),
    // so any search starting between the two finds the same.
    struct Search {
        char separator = 0;
        std::size_t from = std::string_view::npos;
        std::size_t at = std::string_view::npos;
    };

    std::string_view m_text;
    std::string_view m_rest;
    // The text from m_blanksFrom to m_blanksTo is white space, and m_blanksTo is not.
    mutable std::size_t m_blanksFrom = std::string_view::npos;
    mutable std::size_t m_blanksTo = 0;
    // The readers look for two separators at most in turn; a few searches are kept.
    std::array<Search, 4> m_searches{};
    std::size_t m_nextSearch = 0;
};

}  // namespace vorn
