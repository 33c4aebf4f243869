#pragma once

#include <optional>
#include <string>

namespace vorn {

// What the command line and the environment decide for one run of the tool.
struct AppOptions {
    // Replaces the built-in port-number-to-device rule; one %d, the port number.
    std::optional<std::string> deviceFormat;
    // The frame log's opt-in file: every frame sent and received appended, one line each.
    std::optional<std::string> frameLogFile;
    // The remembered port, in the current folder as the tool has always kept it.
    std::string rememberedPortFile = "init.cfg";
    std::string helpFile = "VORN-1000Manager.chm";
};

}  // namespace vorn
