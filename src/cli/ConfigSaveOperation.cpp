/*
 * Writes the configuration in the unit's model to a file, all within Begin. Nothing is sent to the
 * unit here, so there is no frame to wait for: the operation finishes at once, with the file's
 * name and unit type or with the write error.
 */
#include "cli/ConfigSaveOperation.h"

#include <string>
#include <vector>

#include "files/ConfigurationFile.h"
#include "files/ConfigurationTexts.h"

namespace vorn::cli {

void ConfigSaveOperation::Begin(UnitContext& unit) {
    const std::string path = UnitFileName(unit.Options().file, unit.Device());
    const ConfigurationFileBytes file = SaveConfiguration(unit.Model());
    const IFiles::WriteResult written =
        unit.Files().write(path, std::vector<std::uint8_t>(file.begin(), file.end()));
    // The system's own error goes on a second line below the general text, and the code is
    // NotWritten.
    if (!written.ok) {
        unit.Finish(
            {ExitCode::NotWritten, std::string(config_text::SaveFailed) + "\n" + written.error});
        return;
    }
    UnitResult result;
    result.text = "configuration saved to " + path + " (" + std::to_string(file.size()) +
                  " bytes, unit type " + std::to_string(unit.Model().unitTypeCode) + ")";
    result.json.Add("file", path).Add("unitType", unit.Model().unitTypeCode);
    unit.Finish(std::move(result));
}

}  // namespace vorn::cli
