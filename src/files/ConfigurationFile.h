#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/ChannelModel.h"
#include "config/ParameterBlock.h"

namespace vorn {

// A configuration file (".dat"): the parameter block byte for byte, then the low byte of the
// unit type code at the time of saving; no header, signature or checksum.
inline constexpr int ConfigurationFileSize = ParameterBlockSize + 1;
using ConfigurationFileBytes = std::array<std::uint8_t, ConfigurationFileSize>;

// The name chosen in the save dialog by the save dialog's rule (wire/SavedFileName.h):
// "a" -> "a.dat", "a.DAT" -> "a.DAT.dat", ".dat" -> ".dat.dat".
std::string ConfigurationFileName(std::string_view chosen);

// Save configuration: the type byte cell becomes the low byte of the unit type code and the
// file is the block followed by that cell. No unit is needed: without one the file carries the
// type code last read (0 before any) and the block as it stands.
ConfigurationFileBytes SaveConfiguration(ChannelModel& model);

// What opening found in a file.
enum class FileCheck {
    Accepted,
    ShortFile,      // fewer than 1025 bytes: refused with a box
    OtherUnitType,  // saved from a unit of another type: refused without a word
};

struct OpenedConfiguration {
    FileCheck check = FileCheck::ShortFile;
    ParameterBlock block{};  // all zero unless accepted
    std::uint8_t typeByte = 0;
    bool accepted() const { return check == FileCheck::Accepted; }
};

// Reads the first 1025 bytes of a file for the connected unit's type code; the rest of a longer
// file is not looked at. A refused file keeps nothing of what it holds.
OpenedConfiguration ReadConfigurationFile(std::span<const std::uint8_t> bytes, int unitTypeCode);

// Takes an accepted file's block and type byte into the model; a refused file changes nothing.
// Returns whether it took the file.
bool TakeConfiguration(ChannelModel& model, const OpenedConfiguration& file);

}  // namespace vorn
