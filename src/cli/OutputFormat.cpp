/*
 * Turns what a unit's operation reports into finished output lines, either as text led by the
 * device or as one JSON object per line. EventLines may return several text lines for one event,
 * while ResultLine returns a single line for a result. Both add the common JSON members first and
 * merge the operation's own after them.
 */
#include "cli/OutputFormat.h"

namespace vorn::cli {

std::vector<std::string> OutputFormat::EventLines(std::string_view device,
                                                  const UnitEvent& event) const {
    if (m_json) {
        Json line = Json::Object();
        line.Add("device", device).Add("event", event.kind).Merge(event.json);
        return {line.Text()};
    }
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The test is <= so that an empty text still gives one line, the device and its colon; "a\nb"
    // gives two lines, and a trailing line feed adds an empty one.
    while (from <= event.text.size()) {
        const std::size_t end = event.text.find('\n', from);
        const std::string_view part =
            std::string_view(event.text).substr(from, end == std::string::npos ? end : end - from);
        lines.push_back(std::string(device) + ": " + std::string(part));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

std::string OutputFormat::ResultLine(std::string_view device, std::string_view operation,
                                     const UnitResult& result) const {
    const bool ok = Completed(result.code);
    if (m_json) {
        Json line = Json::Object();
        line.Add("device", device)
            .Add("event", "result")
            .Add("operation", operation)
            .Add("ok", ok)
            .Add("exit", Status(result.code))
            .Add("status", ExitCodeName(result.code))
            .Add("message", result.text)
            .Merge(result.json);
        return line.Text();
    }
    std::string line = std::string(device) + ": ";
    if (!ok) {
        line += "FAILED (" + std::to_string(Status(result.code)) + ", " +
                std::string(ExitCodeName(result.code)) + "): ";
    }
    // A message of several lines (the question's text, a file error) stays on the one line.
    for (const char c : result.text) line += c == '\n' ? ' ' : c;
    return line;
}

}  // namespace vorn::cli
