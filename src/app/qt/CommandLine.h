#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace vorn {

// The tool's command line: --device-format FORMAT, --frame-log FILE, --lang CODE, --help and
// --version. A format is taken only when it holds exactly one %d, since it becomes a device path
// for every port number.
class CommandLine {
  public:
    // Told on stderr, with exit status 2, when there is no display to show the window on.
    static constexpr const char* NoDisplayMessage =
        "vorn-manager: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is "
        "set.\nStart it from a desktop session, or choose a Qt platform with QT_QPA_PLATFORM "
        "(for example QT_QPA_PLATFORM=offscreen).\nvorn-cli runs the same operations without a "
        "window.\n";

    // The options, or the text to print and the exit status.
    struct Parsed {
        std::optional<AppOptions> options;
        std::string message;
        int exitStatus = 0;
    };
    // arguments[0] is the program name.
    static Parsed Parse(const std::vector<std::string>& arguments);
    // The tool's version, "1.0"; --version prints "vorn-manager 1.0".
    static std::string Version();
    // Whether Qt has a display to open (DISPLAY or WAYLAND_DISPLAY) or was told which platform
    // to use (QT_QPA_PLATFORM, or -platform among the arguments); without either it aborts.
    // An unset (null) or empty variable counts as none.
    static bool HasDisplay(const std::vector<std::string>& arguments, const char* display,
                           const char* waylandDisplay, const char* qpaPlatform);
};

}  // namespace vorn
