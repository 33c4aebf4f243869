#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/ChannelModel.h"
#include "config/ParameterBlock.h"

namespace vorn {

// One setting a parameter download would change, in the panel's words.
struct SettingChange {
    std::string connector;  // "CN1".."CN4", or "Unit" for what belongs to no connector
    std::string setting;    // the panel's name for it, e.g. "Num. / Den."
    std::string current;    // as the panel shows it now
    std::string next;       // as it shows after the download
    bool operator==(const SettingChange&) const = default;
};

// Every setting that downloading `block` would change: the block is decoded as the reload after
// the download decodes it, and each setting's text is compared with the model's, CN1 to CN4 and
// then the unit. Bits of the block that no listed setting shows (bits no setting has, a
// difference a text hides, registers nothing decodes) are compared with the model's parameter
// block and listed by register in hexadecimal. What the unit keeps for itself over a download
// (its OS version, register 0x8008) is no setting and is not compared. An empty list: the
// download changes nothing.
std::vector<SettingChange> CompareConfiguration(const ChannelModel& current,
                                                ParameterBlockView block);

// The column heads, then one line per change: each column but the last padded to its widest
// entry (in characters, for a fixed-pitch font or a terminal), two spaces between columns.
std::vector<std::string> CompareLines(const std::array<std::string, 4>& heads,
                                      const std::vector<SettingChange>& changes);

}  // namespace vorn
