/*
 * Runs two steps that can each fail, first starting the sim and then writing its port number to a
 * file; either failure is printed and gives nullopt.
 */
#include "SimForTool.h"

#include <cstdio>

#include "link/PortMemory.h"

namespace vorn::bench {

std::optional<AppOptions> StartSimForTool(test::SimProcess& sim, const char* program) {
    if (!sim.Start()) {
        std::fprintf(stderr, "%s: cannot start vorn-sim: %s\n", program, sim.Error().c_str());
        return std::nullopt;
    }
    AppOptions options;
    options.deviceFormat = sim.DeviceFormat();
    options.rememberedPortFile = sim.Folder() + "/init.cfg";
    // The sim is already running here and is not stopped when the write fails.
    if (!PortMemory::WriteRememberedPort(options.rememberedPortFile, sim.PortNumber())) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, options.rememberedPortFile.c_str());
        return std::nullopt;
    }
    return options;
}

}  // namespace vorn::bench
