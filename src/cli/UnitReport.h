#pragma once

#include <string>

#include "cli/ExitCode.h"
#include "cli/Json.h"

namespace vorn::cli {

// Something a unit's operation has to say while it works: the compare before a download, a
// table built, a line of counts. Printed as it comes, each line led by the device.
struct UnitEvent {
    std::string kind;            // the JSON "event": "compare", "table", "counts"
    std::string text;            // for the text output; several lines are printed one by one
    Json json = Json::Object();  // the JSON members after "device" and "event"
};

// How a unit's operation ended: one line of result per unit.
struct UnitResult {
    ExitCode code = ExitCode::Success;
    std::string text;            // what the text output says after the device
    Json json = Json::Object();  // the JSON members after the common ones
};

}  // namespace vorn::cli
