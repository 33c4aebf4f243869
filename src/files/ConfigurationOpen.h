#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "config/ChannelModel.h"
#include "files/ParameterBlock.h"
#include "files/ParameterDownload.h"
#include "platform/IDialogs.h"

namespace vorn {

// What the window shows of an accepted file before the question (the compare); false stops the
// opening there.
using ConfigurationReview = std::function<bool(ParameterBlockView block)>;

// Open configuration, once the window has read the chosen file (initialised, connected and not
// busy are the window's conditions). A short file is refused with a box, a file of another unit
// type without a word, and a review that stops or No to the question leaves everything as it
// was: in all of them the parameter block is the unit's and nothing is to be queued. On Yes the
// file's block and type byte are taken into the model and the download is returned for the
// window to queue and start.
std::optional<ParameterDownload> OpenConfiguration(ChannelModel& model,
                                                   std::span<const std::uint8_t> bytes,
                                                   IDialogs& dialogs,
                                                   const ConfigurationReview& review = {});

}  // namespace vorn
