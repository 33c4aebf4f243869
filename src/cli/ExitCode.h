#pragma once

#include <span>
#include <string_view>

namespace vorn::cli {

// How a unit's operation, and the run over all units, ended; one for each thing a production
// line has to tell apart. Status() is the number vorn-cli exits with: every code has its own,
// except that a compare which found differences exits 1 as diff does, the number a run of
// several units that failed differently exits with.
enum class ExitCode {
    Success,         // 0
    Differs,         // 1: compare-config found the file different from the unit's configuration
    Mixed,           // 1: several units failed, not all for the same reason
    Usage,           // 2: the command line is wrong; nothing was opened
    NoDevice,        // 3: no such device, permission denied, or the port in use
    NoAnswer,        // 4: the unit did not answer in time
    Refused,         // 5: a file or request turned down before anything was sent
    TransferFailed,  // 6: a download or store began and did not finish
    NotWritten,      // 7: an output file could not be written
    Declined,        // 8: the question before a download or store was not answered Yes
    Interrupted,     // 130: SIGINT or SIGTERM (watch-counts ends with Success instead)
};

// Every code, in the order the help text and the man page list them.
inline constexpr ExitCode AllExitCodes[] = {
    ExitCode::Success,    ExitCode::Differs,  ExitCode::Mixed,      ExitCode::Usage,
    ExitCode::NoDevice,   ExitCode::NoAnswer, ExitCode::Refused,    ExitCode::TransferFailed,
    ExitCode::NotWritten, ExitCode::Declined, ExitCode::Interrupted};

// The exit status of the code.
constexpr int Status(ExitCode code) {
    switch (code) {
        case ExitCode::Success:
            return 0;
        case ExitCode::Differs:
        case ExitCode::Mixed:
            return 1;
        case ExitCode::Usage:
            return 2;
        case ExitCode::NoDevice:
            return 3;
        case ExitCode::NoAnswer:
            return 4;
        case ExitCode::Refused:
            return 5;
        case ExitCode::TransferFailed:
            return 6;
        case ExitCode::NotWritten:
            return 7;
        case ExitCode::Declined:
            return 8;
        case ExitCode::Interrupted:
            return 130;
    }
    return 1;
}

// Whether the unit's operation did what it was asked: it succeeded, or it compared and found
// differences, which is its answer and no failure.
constexpr bool Completed(ExitCode code) {
    return code == ExitCode::Success || code == ExitCode::Differs;
}

// A short name of the code for result lines and JSON ("no answer").
std::string_view ExitCodeName(ExitCode code);
// What the code means, for the help text.
std::string_view ExitCodeMeaning(ExitCode code);

// The exit code of a run over several units: Success when every unit succeeded, the other
// units' code when they all ended with the same one (Differs when some matched and the others
// differ), Mixed otherwise.
ExitCode CombinedExitCode(std::span<const ExitCode> units);

}  // namespace vorn::cli
