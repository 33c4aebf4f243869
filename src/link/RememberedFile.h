#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorn::remembered_file {

// The tool's folder in the user's configuration folder.
inline constexpr std::string_view ConfigFolder = "vorn-manager";

// vorn-manager/NAME in the user's configuration folder, $XDG_CONFIG_HOME or else $HOME/.config,
// so a tool started from a desktop entry keeps what it remembers in one place; none when neither
// is known. An unset (null), empty or relative variable is ignored, as the XDG base directory
// rule says.
std::optional<std::filesystem::path> InConfigFolder(std::string_view name,
                                                    const char* xdgConfigHome, const char* home);

// Writes TEXT whole or not at all (a temporary file in the same folder, then renamed over the
// old one), making the folder when it is missing (the configuration folder on the first write).
// False when that failed.
bool WriteWhole(const std::filesystem::path& file, std::string_view text);

}  // namespace vorn::remembered_file
