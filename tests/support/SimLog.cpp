#include "SimLog.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace vorn::test {

namespace {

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

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

// The value of "key=value" when the word starts with key=.
template <typename T>
bool ParseField(std::string_view word, std::string_view key, T& value, int base = 10) {
    if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=')
        return false;
    return ParseNumber(word.substr(key.size() + 1), value, base);
}

bool ParseTotals(const std::vector<std::string_view>& words, SimTotals& totals) {
    return words.size() == 5 && ParseField(words[1], "rx_bytes", totals.rxBytes) &&
           ParseField(words[2], "violations", totals.violations) &&
           ParseField(words[3], "min_gap_us", totals.minGapUs) &&
           ParseField(words[4], "tx_frames", totals.txFrames);
}

void ParseEvent(SimLog& log, std::string_view line, const std::vector<std::string_view>& words) {
    std::int64_t ms = 0;
    if (words.size() < 2 || !ParseNumber(words[0], ms)) return;
    const std::string_view kind = words[1];
    if (kind == "RX" && words.size() >= 4) {
        SimRxFrame frame{ms, {}, -1};
        for (std::size_t i = 2; i + 1 < words.size(); ++i) {
            unsigned byte = 0;
            if (!ParseNumber(words[i], byte, 16) || byte > 0xFF) return;
            frame.bytes.push_back(static_cast<std::uint8_t>(byte));
        }
        if (!ParseField(words.back(), "mingap_us", frame.minGapUs)) return;
        log.received.push_back(std::move(frame));
    } else if (kind == "TX" && words.size() == 4) {
        unsigned code = 0;
        SimTxFrame frame{ms, 0, 0};
        if (!ParseNumber(words[2], code, 16) || code > 0xFF ||
            !ParseField(words[3], "len", frame.length))
            return;
        frame.code = static_cast<std::uint8_t>(code);
        log.sent.push_back(frame);
    } else if (kind == "VIOLATION" && words.size() == 4) {
        SimViolation violation{ms, 0, 0};
        unsigned byte = 0;
        if (!ParseField(words[2], "gap_us", violation.gapUs) ||
            !ParseField(words[3], "byte", byte, 16) || byte > 0xFF)
            return;
        violation.byte = static_cast<std::uint8_t>(byte);
        log.violations.push_back(violation);
    } else if (kind == "CABLE" && words.size() == 3) {
        log.cable.push_back({ms, words[2] == "plugged"});
    } else {
        log.notes.emplace_back(line.substr(words[0].size() + 1));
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
        if (words[0] == "TOTAL") {
            SimTotals totals;
            if (ParseTotals(words, totals)) log.totals = totals;
        } else {
            ParseEvent(log, line, words);
        }
    }
    return log;
}

SimLog SimLog::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::vector<SimRxFrame> SimLog::ReceivedWith(std::uint8_t command) const {
    std::vector<SimRxFrame> frames;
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
