/*
 * Builds the identify result from the model alone and finishes inside Begin, so this operation
 * waits for no frame of its own. The values are there because NeedsConfiguration has the parameter
 * memory read before Begin runs. The same strings go into the text line and the JSON object.
 */
#include "cli/IdentifyOperation.h"

#include <string>

#include "config/InterpolationTable.h"
#include "protocol/ImageDecoder.h"

namespace vorn::cli {

void IdentifyOperation::Begin(UnitContext& unit) {
    const ChannelModel& model = unit.Model();
    const std::string presentation = model.resolutionPresentation() ? "resolution" : "scale pitch";
    const int item = InterpolationItemForCode(model.interpolationCode);
    // A negative item means the code has no entry in the table, so the raw number is shown instead
    // of indexing with it.
    const std::string interpolation = item < 0 ? "code " + std::to_string(model.interpolationCode)
                                               : InterpolationItems[static_cast<std::size_t>(item)];
    const std::string minimumEdge =
        MinimumEdgeItems[static_cast<std::size_t>(MinimumEdgeItemForCode(model.minimumEdgeCode))];
    const std::string os = VersionDigits(model.osVersion);
    // Without an identification the text says "unknown" and the JSON gives null.
    const std::string ip = unit.Identified() ? VersionDigits(model.ipVersion) : "unknown";

    UnitResult result;
    result.text = "unit type " + std::to_string(model.unitTypeCode) + " (" + presentation +
                  (model.tablesAvailable() ? ", compensation tables" : ", no compensation tables") +
                  "), OS " + os + ", IP " + ip + ", interpolation " + interpolation +
                  ", min. edge " + minimumEdge;
    result.json.Add("unitType", model.unitTypeCode)
        .Add("presentation", presentation)
        .Add("tables", model.tablesAvailable())
        .Add("os", os)
        .Add("ip", unit.Identified() ? Json(ip) : Json())
        .Add("interpolation", interpolation)
        .Add("minimumEdge", minimumEdge);
    unit.Finish(std::move(result));
}

}  // namespace vorn::cli
