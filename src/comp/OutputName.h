#pragma once

#include <string>
#include <string_view>

namespace vorn {

// A file the compensation tables write: the save dialog's filter and the extension its name
// gets.
struct OutputFile {
    std::string_view filter;
    std::string_view extension;
};

inline constexpr OutputFile TableReportOutput{"Configration (*.comp) | *.comp|", ".comp"};
inline constexpr OutputFile TableMemoryOutput{"CompTable (*.mem) | *.mem|", ".mem"};
inline constexpr OutputFile PointFileOutput{"CompTable (*.comp) | *.comp|", ".comp"};

// The name chosen in the save dialog by the save dialog's rule (wire/SavedFileName.h):
// "a" -> "a.comp", "a.COMP" -> "a.COMP.comp", ".comp" -> ".comp.comp".
std::string OutputFileName(std::string_view chosen, const OutputFile& file);

}  // namespace vorn
