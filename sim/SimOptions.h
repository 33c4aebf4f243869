#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UnitSettings.h"

namespace vorn::sim {

// The command line of vorn-sim.
struct SimOptions {
    // The cap of the log file before it moves to FILE.1: some 13 minutes of a tool polling.
    static constexpr std::uint64_t kDefaultLogLimitBytes = 1024 * 1024;

    std::string linkPath;
    std::string logPath;
    std::uint64_t logLimitBytes = kDefaultLogLimitBytes;  // 0: no cap
    std::string controlPath;  // the faults to take on SIGHUP (FaultControl); empty: none
    UnitSettings unit;
    double hangupAfterS = -1;  // pull the cable this long after start; -1 never
    double replugAfterS = 1;   // and plug it back in after this long
    bool help = false;

    // The options, or an error text in `error`.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& arguments,
                                           std::string& error);
    static std::string HelpText();
};

}  // namespace vorn::sim
