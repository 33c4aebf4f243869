/*
 * Converts between the model and the bytes of a configuration file, leaving disk access to the
 * caller. Reading fills an OpenedConfiguration without touching the model; TakeConfiguration then
 * copies an accepted one in.
 */
#include "files/ConfigurationFile.h"

#include <algorithm>

#include "files/ConfigurationTexts.h"
#include "wire/SavedFileName.h"

namespace vorn {

std::string ConfigurationFileName(std::string_view chosen) {
    return SavedFileName(chosen, config_text::Extension);
}

ConfigurationFileBytes SaveConfiguration(ChannelModel& model) {
    // Updates the model as well as the file, which is why the model is not const.
    model.typeByteCell = static_cast<std::uint8_t>(model.unitTypeCode & 0xFF);
    ConfigurationFileBytes file{};
    std::copy(model.parameterBlock.begin(), model.parameterBlock.end(), file.begin());
    file[ParameterBlockSize] = model.typeByteCell;
    return file;
}

OpenedConfiguration ReadConfigurationFile(std::span<const std::uint8_t> bytes, int unitTypeCode) {
    OpenedConfiguration opened;
    // Tested first, because the type byte at index 1024 and the block copy both need the full 1025
    // bytes.
    if (bytes.size() < static_cast<std::size_t>(ConfigurationFileSize)) {
        opened.check = FileCheck::ShortFile;
        return opened;
    }
    const std::uint8_t typeByte = bytes[ParameterBlockSize];
    if (typeByte != unitTypeCode) {
        opened.check = FileCheck::OtherUnitType;
        return opened;
    }
    opened.check = FileCheck::Accepted;
    std::copy_n(bytes.begin(), ParameterBlockSize, opened.block.begin());
    opened.typeByte = typeByte;
    return opened;
}

bool TakeConfiguration(ChannelModel& model, const OpenedConfiguration& file) {
    if (!file.accepted()) return false;
    model.parameterBlock = file.block;
    model.typeByteCell = file.typeByte;
    return true;
}

}  // namespace vorn
