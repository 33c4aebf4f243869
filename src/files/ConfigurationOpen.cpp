/*
 * Takes a configuration file's bytes through check, optional review and confirmation to a download
 * ready to queue, leaving with nullopt at the first refusal.
 */
#include "files/ConfigurationOpen.h"

#include <string>

#include "files/ConfigurationFile.h"
#include "files/ConfigurationTexts.h"

namespace vorn {

std::optional<ParameterDownload> OpenConfiguration(ChannelModel& model,
                                                   std::span<const std::uint8_t> bytes,
                                                   IDialogs& dialogs,
                                                   const ConfigurationReview& review) {
    const OpenedConfiguration file = ReadConfigurationFile(bytes, model.unitTypeCode);
    switch (file.check) {
        case FileCheck::ShortFile:
            dialogs.messageBox(std::string(config_text::ShortFile), BoxButtons::Ok);
            return std::nullopt;
        case FileCheck::OtherUnitType:
            return std::nullopt;
        case FileCheck::Accepted:
            break;
    }
    // An empty review converts to false, so the question then follows directly.
    if (review && !review(file.block)) return std::nullopt;
    if (dialogs.messageBox(std::string(config_text::ApplyQuestion), BoxButtons::YesNo) !=
        BoxAnswer::Yes) {
        return std::nullopt;
    }
    // Must come before the return: the download is built from the model's block, which until here
    // still holds its earlier values.
    TakeConfiguration(model, file);
    return ParameterDownload::OfOpenedFile(model.parameterBlock);
}

}  // namespace vorn
