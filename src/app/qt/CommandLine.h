#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace vorn {

// The tool's command line: --device-format FORMAT, --frame-log FILE and --help. A format is taken
// only when it holds exactly one %d, since it becomes a device path for every port number.
class CommandLine {
  public:
    // The options, or the text to print and the exit status.
    struct Parsed {
        std::optional<AppOptions> options;
        std::string message;
        int exitStatus = 0;
    };
    // arguments[0] is the program name.
    static Parsed Parse(const std::vector<std::string>& arguments);
};

}  // namespace vorn
