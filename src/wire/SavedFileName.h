#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The save dialog's naming rule, for every file the tool writes: the chosen file name (the last
// part of the path) is used as it is when it is longer than the extension and ends in it exactly
// (case-sensitive), otherwise the extension is appended: "a" -> "a.dat", "a.DAT" -> "a.DAT.dat",
// ".dat" -> ".dat.dat", "/home/u/.dat" -> "/home/u/.dat.dat", "dir.dat/a" -> "dir.dat/a.dat".
inline std::string SavedFileName(std::string_view chosen, std::string_view extension) {
    const std::size_t slash = chosen.rfind('/');
    const std::string_view fileName =
        slash == std::string_view::npos ? chosen : chosen.substr(slash + 1);
    std::string name(chosen);
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension)) name += extension;
    return name;
}

}  // namespace vorn
