#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// The tool's way of reading its text files: drop the text through the next separator, then read
// a number at the start of what remains. A read never removes text, and a read that fails leaves
// its target unchanged, as the files' readers rely on.
class TextCursor {
  public:
    explicit TextCursor(std::string_view text) : m_rest(text) {}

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
    std::string_view m_rest;
};

}  // namespace vorn
