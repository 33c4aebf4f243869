/*
 * Reads fault switches from text, one per line, and puts them back into words for display. Parse
 * fills a fresh object and returns it only once the whole text is accepted, so a bad line gives an
 * error and no partial result. A switch not named keeps its default, and a repeated one takes the
 * last value.
 */
#include "FaultControl.h"

#include <charconv>

namespace vorn::sim {

namespace {

std::string_view Trimmed(std::string_view text) {
    // Trimming the carriage return lets files with Windows line ends parse.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ParseCount(std::string_view text, int& count) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, count);
    // The whole text must be one number: "5x", "0", an empty value and a number too large for int
    // all fail.
    return !text.empty() && result.ec == std::errc() && result.ptr == end && count >= 1;
}

}  // namespace

std::optional<FaultControl> FaultControl::Parse(std::string_view text, std::string& error) {
    FaultControl control;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a newline empties the text, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(space));
        const bool counted = word == "stray-every" || word == "drop-every";
        // A value after a plain switch, as in "silent 1", matches no branch and ends as an error.
        if (word == "silent" && value.empty()) {
            control.silent = true;
        } else if (word == "no-final-progress" && value.empty()) {
            control.noFinalProgress = true;
        } else if (counted) {
            int& every = word == "stray-every" ? control.strayEvery : control.dropEvery;
            if (!ParseCount(value, every)) {
                error = std::string(line) + ": a count, 1 or more";
                return std::nullopt;
            }
        } else if (word == "dump" && !value.empty()) {
            control.dumpPath = std::string(value);
        } else {
            error = "not a control: " + std::string(line);
            return std::nullopt;
        }
    }
    return control;
}

// The dump path is left out. Several words share one line, so the result is not input for Parse.
std::string FaultControl::Describe() const {
    std::string words;
    const auto add = [&words](const std::string& word) {
        if (!words.empty()) words += ' ';
        words += word;
    };
    if (silent) add("silent");
    if (strayEvery > 0) add("stray-every " + std::to_string(strayEvery));
    if (dropEvery > 0) add("drop-every " + std::to_string(dropEvery));
    if (noFinalProgress) add("no-final-progress");
    return words.empty() ? "none" : words;
}

}  // namespace vorn::sim
