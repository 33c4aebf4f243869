#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/IOutputStream.h"

namespace vorn::cli {

// Puts a run's lines where they belong: every line on stdout, and the lines meant for stderr
// (a failed unit's result, in text) there too, unless stderr is the file stdout is (one
// terminal, or 2>&1), where they would show twice. A stdout that cannot be written loses
// results unseen: that is told once on stderr, stdout is not tried again, and the run ends with
// NotWritten whatever the units did, since the caller's record of them is incomplete.
class OutputWriter {
  public:
    OutputWriter(IOutputStream& out, IOutputStream& err, bool errIsOut)
        : m_out(out), m_err(err), m_errIsOut(errIsOut) {}

    // Each line followed by a line feed.
    void Write(const std::vector<std::string>& lines, const std::vector<std::string>& errLines);
    // Text as it stands on stdout (the help).
    void WriteText(std::string_view text);

    bool Lost() const { return m_lost; }
    ExitCode Exit(ExitCode run) const { return m_lost ? ExitCode::NotWritten : run; }

  private:
    IOutputStream& m_out;
    IOutputStream& m_err;
    bool m_errIsOut;
    bool m_lost = false;
};

}  // namespace vorn::cli
