#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The save dialog's naming rule, for every file the tool writes: the chosen name is used as it
// is when it is longer than the extension and ends in it exactly (case-sensitive), otherwise the
// extension is appended: "a" -> "a.dat", "a.DAT" -> "a.DAT.dat", ".dat" -> ".dat.dat".
inline std::string SavedFileName(std::string_view chosen, std::string_view extension) {
    std::string name(chosen);
    if (chosen.size() <= extension.size() || !chosen.ends_with(extension)) name += extension;
    return name;
}

}  // namespace vorn
