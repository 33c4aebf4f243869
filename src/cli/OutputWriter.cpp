#include "cli/OutputWriter.h"

#include <optional>

namespace vorn::cli {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

void OutputWriter::WriteText(std::string_view text) {
    if (m_lost || text.empty()) return;
    const std::optional<std::string> error = m_out.Write(text);
    if (!error) return;
    m_lost = true;
    // Stderr is the last place left to say it; if that fails too, nothing more can be done.
    (void)m_err.Write("vorn-cli: results lost, standard output cannot be written: " + *error +
                      "\n");
}

void OutputWriter::Write(const std::vector<std::string>& lines,
                         const std::vector<std::string>& errLines) {
    WriteText(Joined(lines));
    if (!m_errIsOut && !errLines.empty()) (void)m_err.Write(Joined(errLines));
}

}  // namespace vorn::cli
