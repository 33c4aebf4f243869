#pragma once

#include <optional>

#include "SimProcess.h"
#include "app/AppOptions.h"

namespace vorn::bench {

// Starts vorn-sim and returns the tool's options for it: the sim's device format, and the
// remembered port in the sim's folder ("init.cfg") set to the sim's port, so the tool opens the
// sim's link at start-up. On failure it says why on stderr, as `program`, and returns nothing.
std::optional<AppOptions> StartSimForTool(test::SimProcess& sim, const char* program);

}  // namespace vorn::bench
