#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "config/ChannelModel.h"
#include "config/ParameterBlock.h"

namespace vorn {

// Decodes the parameter memory image, or the parameter block itself after a configuration
// download: only the first 1024 bytes are interpreted. They are copied into the parameter block
// first; then, for n = 0, 4, ..., 2044, `progress(n)` runs (the window moves its bar) and the
// register at offset n, if decoded, sets its model fields. No panel text, picture or combo box
// changes: the window refreshes those when a connector is next selected.
void DecodeParameterImage(ChannelModel& model, ParameterBlockView image,
                          const std::function<void(int n)>& progress = {});

// A firmware version as the title shows it: its three bytes "%02x%02x%02x", least significant
// first (0x241105 shows as "051124").
std::string VersionDigits(int version);

// "VORN (OS: %02x%02x%02x,IP: %02x%02x%02x)", each version least significant byte first.
std::string WindowTitle(const ChannelModel& model);
// The same versions for the window's own label, which the compact layout's narrow title bar cuts
// short: "OS 051124 IP 010923".
std::string VersionsText(const ChannelModel& model);

}  // namespace vorn
