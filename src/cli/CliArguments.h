#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"

namespace vorn::cli {

// The command line read into checked options, or the text to print instead: the help or the
// version (on stdout, exit 0), or what is wrong with it (on stderr, ExitCode::Usage).
struct ParsedArguments {
    std::optional<CliOptions> options;
    std::string message;
    ExitCode exit = ExitCode::Success;
};

// arguments without the program's name. Options may come before, between or after the
// operation's own arguments, as "--name value" or "--name=value"; "--" ends the options.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// What --help prints: the operations, the units, the options and the exit codes.
std::string HelpText();

}  // namespace vorn::cli
