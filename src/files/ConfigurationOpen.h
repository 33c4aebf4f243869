#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "config/ChannelModel.h"
#include "files/ConfigurationFile.h"
#include "files/ParameterDownload.h"

namespace vorn {

// Open configuration, decided from the file the window has read (initialised, connected and not
// busy are the window's conditions): what the window shows and asks, and what each answer does.
// The window carries it out with its boxes and the compare; nothing here touches the model.
struct ConfigurationOpen {
    enum class Step {
        Refuse,  // stop there, after the refusal in a box with OK when there is one
        Ask,     // the compare of the file's block, which may stop it, then the Yes/No question
    };
    Step step = Step::Refuse;
    // A short file is refused with this text, a file of another unit type without a word.
    std::optional<std::string_view> refusal;
    // Asked before the file goes to the unit; No, like a compare that stops, leaves everything as
    // it was.
    std::string_view question;
    // The file as read: its block for the compare and, on Yes, for the model.
    OpenedConfiguration file;
};

ConfigurationOpen OpenConfiguration(std::span<const std::uint8_t> bytes, int unitTypeCode);

// The answer Yes: the file's block and type byte taken into the model, and the download for the
// window to queue and start. A refused file takes nothing and gives no download.
std::optional<ParameterDownload> TakeOpenedFile(ChannelModel& model, const ConfigurationOpen& open);

}  // namespace vorn
