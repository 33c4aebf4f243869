/*
 * Turns the text of a simulator log into typed lists, one for each kind of event. Parse cuts the
 * text into lines and the lines into words; a TOTAL line goes to ParseTotals and the others to
 * ParseEvent, which picks the list by the second word. A record is built in a local first and
 * stored only when all its fields parsed, so no half-read entry reaches the lists. The words are
 * views into the caller's text, while what the log keeps is copied out of it.
 */
#include "SimLog.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "sim/SimLogFormat.h"

namespace vorn::test {

namespace {

namespace logfile = sim::logfile;

// Several spaces in a row separate like one, and a blank line gives no words. The views hold only
// as long as the text behind line.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) break;
        const std::size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// True only when the whole text is a number that fits T: empty text, "12x" and an overflow all
// fail. "12x" still leaves 12 in value, so callers must drop the value on false.
template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

// The value of "key=value" when the word starts with key=.
template <typename T>
bool ParseField(std::string_view word, std::string_view key, T& value, int base = 10) {
    // The length check comes first because it makes word[key.size()] a valid index. A bare "key="
    // also fails here or in ParseNumber, as it has no digits.
    if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=')
        return false;
    return ParseNumber(word.substr(key.size() + 1), value, base);
}

bool ParseTotals(const std::vector<std::string_view>& line, SimTotals& totals) {
    // The fields must come in exactly this order. On failure totals may be partly filled, and the
    // caller discards it.
    return line.size() == 6 && ParseField(line[1], logfile::kRxBytes, totals.rxBytes) &&
           ParseField(line[2], logfile::kViolations, totals.violations) &&
           ParseField(line[3], logfile::kMinimumGapUs, totals.minGapUs) &&
           ParseField(line[4], logfile::kTxFrames, totals.txFrames) &&
           ParseField(line[5], logfile::kLateReads, totals.lateReads);
}

// "<bytes in hex> mingap_us=<n> first_us=<t> last_us=<t>", the words after RX.
bool ParseReceived(const std::vector<std::string_view>& line, SimRxFrame& frame) {
    constexpr std::size_t kFields = 3;
    // At least six words: time, kind, one byte and the three fields.
    if (line.size() < 2 + 1 + kFields) return false;
    // The fields are counted from the end since the number of bytes varies: with 8 words fields is
    // 5, so words 2 to 4 are bytes and 5 to 7 the fields.
    const std::size_t fields = line.size() - kFields;
    for (std::size_t i = 2; i < fields; ++i) {
        unsigned byte = 0;
        if (!ParseNumber(line[i], byte, 16) || byte > 0xFF) return false;
        frame.bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return ParseField(line[fields], logfile::kMinGapUs, frame.minGapUs) &&
           ParseField(line[fields + 1], logfile::kFirstUs, frame.firstUs) &&
           ParseField(line[fields + 2], logfile::kLastUs, frame.lastUs);
}

void ParseEvent(SimLog& log, std::string_view text, const std::vector<std::string_view>& line) {
    std::int64_t ms = 0;
    // A line that does not start with a whole number, or has nothing after it, is dropped and does
    // not become a note.
    if (line.size() < 2 || !ParseNumber(line[0], ms)) return;
    const std::string_view kind = line[1];
    if (kind == logfile::kReceived) {
        SimRxFrame frame;
        frame.ms = ms;
        if (ParseReceived(line, frame)) log.received.push_back(std::move(frame));
    } else if (kind == logfile::kSent && line.size() == 4) {
        unsigned code = 0;
        SimTxFrame frame{ms, 0, 0};
        // Read into a wider type and then checked, so that "1FF" is refused and not cut down to
        // FF.
        if (!ParseNumber(line[2], code, 16) || code > 0xFF ||
            !ParseField(line[3], logfile::kLength, frame.length))
            return;
        frame.code = static_cast<std::uint8_t>(code);
        log.sent.push_back(frame);
    } else if (kind == logfile::kViolation && line.size() == 4) {
        SimViolation violation{ms, 0, 0};
        unsigned byte = 0;
        if (!ParseField(line[2], logfile::kGapUs, violation.gapUs) ||
            !ParseField(line[3], logfile::kByte, byte, 16) || byte > 0xFF)
            return;
        violation.byte = static_cast<std::uint8_t>(byte);
        log.violations.push_back(violation);
    } else if (kind == logfile::kLateRead && line.size() == 5) {
        SimLateRead late{ms, 0, 0, 0};
        unsigned byte = 0;
        if (!ParseField(line[2], logfile::kGapUs, late.gapUs) ||
            !ParseField(line[3], logfile::kBeforeUs, late.beforeUs) ||
            !ParseField(line[4], logfile::kByte, byte, 16) || byte > 0xFF)
            return;
        late.byte = static_cast<std::uint8_t>(byte);
        log.lateReads.push_back(late);
    } else if (kind == logfile::kCable && line.size() == 3) {
        // Any word other than kPlugged is stored as unplugged.
        log.cable.push_back({ms, line[2] == logfile::kPlugged});
    } else {
        // Lines of the kinds above that have another number of words also land here, except
        // received ones. The two words checked at the top ensure a character after the time, so
        // the offset stays inside the text: "120 CLIENT x" gives "CLIENT x".
        log.notes.emplace_back(text.substr(line[0].size() + 1));
    }
}

}  // namespace

SimLog SimLog::Parse(std::string_view text) {
    SimLog log;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;  // still being written
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const auto words = SplitWords(line);
        if (words.empty()) continue;
        if (words[0] == logfile::kTotal) {
            SimTotals totals;
            // A later TOTAL line replaces an earlier one, and one that does not parse leaves
            // totals as it was.
            if (ParseTotals(words, totals)) log.totals = totals;
        } else {
            ParseEvent(log, line, words);
        }
    }
    return log;
}

// A file that cannot be opened gives an empty log and no error, so a test can poll a log that does
// not exist yet.
SimLog SimLog::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::vector<SimRxFrame> SimLog::ReceivedWith(std::uint8_t command) const {
    std::vector<SimRxFrame> frames;
    // The command is the frame's first byte; front() needs the check for an empty frame before it.
    for (const auto& frame : received)
        if (!frame.bytes.empty() && frame.bytes.front() == command) frames.push_back(frame);
    return frames;
}

std::size_t SimLog::SentCount(std::uint8_t code) const {
    std::size_t count = 0;
    for (const auto& frame : sent)
        if (frame.code == code) ++count;
    return count;
}

}  // namespace vorn::test
