/*
 * Gives each exit code its words and folds the codes of several units into one for the run. The
 * two text functions return views of string literals, which stay valid for the whole program.
 * Their switches have no default, so a compiler can warn when a new code lacks a case. The folding
 * compares the codes, not their Status() numbers, so Differs and Mixed stay apart although both
 * exit with 1.
 */
#include "cli/ExitCode.h"

namespace vorn::cli {

std::string_view ExitCodeName(ExitCode code) {
    switch (code) {
        case ExitCode::Success:
            return "ok";
        case ExitCode::Differs:
            return "differs";
        case ExitCode::Mixed:
            return "several failures";
        case ExitCode::Usage:
            return "usage error";
        case ExitCode::NoDevice:
            return "no device";
        case ExitCode::NoAnswer:
            return "no answer";
        case ExitCode::Refused:
            return "refused";
        case ExitCode::TransferFailed:
            return "transfer failed";
        case ExitCode::NotWritten:
            return "not written";
        case ExitCode::Declined:
            return "declined";
        case ExitCode::Interrupted:
            return "interrupted";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

std::string_view ExitCodeMeaning(ExitCode code) {
    switch (code) {
        case ExitCode::Success:
            return "every unit succeeded";
        case ExitCode::Differs:
            return "compare-config: the file differs from the unit's configuration (as diff)";
        case ExitCode::Mixed:
            return "several units failed, not all for the same reason (each result line says)";
        case ExitCode::Usage:
            return "usage error: the command line is wrong, nothing was opened";
        case ExitCode::NoDevice:
            return "no device: missing, permission denied (join the dialout group) or in use";
        case ExitCode::NoAnswer:
            return "no answer: the unit did not answer within --timeout";
        case ExitCode::Refused:
            return "refused: a file or request the tool turns down, nothing was sent";
        case ExitCode::TransferFailed:
            return "transfer failed: a download or store began and did not finish";
        case ExitCode::NotWritten:
            return "not written: an output file could not be written (the old one stays)";
        case ExitCode::Declined:
            return "declined: the question was not answered Yes (see --yes)";
        case ExitCode::Interrupted:
            return "interrupted by SIGINT or SIGTERM (watch-counts ends with 0)";
    }
    return "";
}

ExitCode CombinedExitCode(std::span<const ExitCode> units) {
    ExitCode combined = ExitCode::Success;
    for (const ExitCode code : units) {
        // Success never changes the result, and an empty span stays Success. NoAnswer, Success,
        // NoAnswer gives NoAnswer; NoAnswer, Refused, NoAnswer turns Mixed at the second code and
        // stays so, because Mixed is neither Success nor equal to the third.
        if (code == ExitCode::Success || code == combined) continue;
        combined = combined == ExitCode::Success ? code : ExitCode::Mixed;
    }
    return combined;
}

}  // namespace vorn::cli
