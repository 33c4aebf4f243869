#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::sim {

// The faults as a running simulator takes them from its --control file, read again on SIGHUP,
// so a long run can turn them on and off. One word per line, a count after the counted ones:
//
//   silent                 no answers from now on (commands are still received and logged)
//   stray-every N          a stray byte 0x00 before every Nth response
//   drop-every N           lose the last byte of every Nth response
//   no-final-progress      never send the final progress report 0xFFFF
//   dump PATH              write the parameter memory, then the table memory, to PATH
//
// A fault the file does not name is off; an empty file turns every fault off. Blank lines and
// lines starting with '#' are skipped.
struct FaultControl {
    bool silent = false;
    int strayEvery = 0;
    int dropEvery = 0;
    bool noFinalProgress = false;
    std::optional<std::string> dumpPath;

    // The control, or nothing with the reason in `error` (the faults then stay as they were).
    static std::optional<FaultControl> Parse(std::string_view text, std::string& error);
    // The faults that are on, in the file's words ("none" when none is), for the log.
    std::string Describe() const;
};

}  // namespace vorn::sim
