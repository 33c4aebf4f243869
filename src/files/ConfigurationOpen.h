#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "config/ChannelModel.h"
#include "files/ParameterDownload.h"
#include "platform/IDialogs.h"

namespace vorn {

// Open configuration, once the window has read the chosen file (initialised, connected and not
// busy are the window's conditions). A short file is refused with a box, a file of another unit
// type without a word, and No to the question leaves everything as it was: in all three the
// parameter block is the unit's and nothing is to be queued. On Yes the file's block and type
// byte are taken into the model and the download is returned for the window to queue and start.
std::optional<ParameterDownload> OpenConfiguration(ChannelModel& model,
                                                   std::span<const std::uint8_t> bytes,
                                                   IDialogs& dialogs);

}  // namespace vorn
