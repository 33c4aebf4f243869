#pragma once

#include <span>
#include <string_view>

namespace vorn::cli {

// The exit status of vorn-cli, one for each thing a production line has to tell apart; a unit
// that fails says which of them it is on its own result line.
enum class ExitCode : int {
    Success = 0,
    Mixed = 1,           // several units failed, not all for the same reason
    Usage = 2,           // the command line is wrong; nothing was opened
    NoDevice = 3,        // no such device, permission denied, or the port in use
    NoAnswer = 4,        // the unit did not answer in time
    Refused = 5,         // a file or request turned down before anything was sent
    TransferFailed = 6,  // a download or store began and did not finish
    NotWritten = 7,      // an output file could not be written
    Declined = 8,        // the question before a download or store was not answered Yes
    Interrupted = 130,   // SIGINT or SIGTERM (watch-counts ends with Success instead)
};

// Every code, in the order the help text and the man page list them.
inline constexpr ExitCode AllExitCodes[] = {
    ExitCode::Success,  ExitCode::Mixed,      ExitCode::Usage,          ExitCode::NoDevice,
    ExitCode::NoAnswer, ExitCode::Refused,    ExitCode::TransferFailed, ExitCode::NotWritten,
    ExitCode::Declined, ExitCode::Interrupted};

constexpr int Status(ExitCode code) {
    return static_cast<int>(code);
}

// A short name of the code for result lines and JSON ("no answer").
std::string_view ExitCodeName(ExitCode code);
// What the code means, for the help text.
std::string_view ExitCodeMeaning(ExitCode code);

// The exit code of a run over several units: Success when every unit succeeded, the failing
// units' code when they all failed with the same one, Mixed otherwise.
ExitCode CombinedExitCode(std::span<const ExitCode> units);

}  // namespace vorn::cli
