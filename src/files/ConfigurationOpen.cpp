/*
 * Turns the outcome of reading a file into what the window shows next, and on Yes moves the file
 * into the model and builds its download.
 */
#include "files/ConfigurationOpen.h"

#include "files/ConfigurationTexts.h"

namespace vorn {

ConfigurationOpen OpenConfiguration(std::span<const std::uint8_t> bytes, int unitTypeCode) {
    ConfigurationOpen open;
    open.file = ReadConfigurationFile(bytes, unitTypeCode);
    switch (open.file.check) {
        case FileCheck::ShortFile:
            open.refusal = config_text::ShortFile;
            break;
        // Refuse is the default step, so with no refusal text set the window stops silently.
        case FileCheck::OtherUnitType:
            break;
        case FileCheck::Accepted:
            open.step = ConfigurationOpen::Step::Ask;
            open.question = config_text::ApplyQuestion;
            break;
    }
    return open;
}

std::optional<ParameterDownload> TakeOpenedFile(ChannelModel& model,
                                                const ConfigurationOpen& open) {
    if (open.step != ConfigurationOpen::Step::Ask || !TakeConfiguration(model, open.file)) {
        return std::nullopt;
    }
    // Built from the model's block, which by now holds the file's.
    return ParameterDownload::OfOpenedFile(model.parameterBlock);
}

}  // namespace vorn
