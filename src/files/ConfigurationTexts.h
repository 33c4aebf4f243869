#pragma once

#include <string_view>

// The texts of saving and opening configuration files and of the parameter download, in one
// place for the core and the windows.
namespace vorn::config_text {

// The file dialogs' filters and the extension a chosen name gets.
inline constexpr std::string_view SaveFilter = "CompTable (*.dat) | *.dat|";
inline constexpr std::string_view OpenFilter = "Configration (*.dat) | *.dat|";
inline constexpr std::string_view Extension = ".dat";

// Asked (Yes/No) before an opened file goes to the unit.
inline constexpr std::string_view ApplyQuestion =
    "불러온 데이터를 Device에 적용합니다.\n진행하시겠습니까?";
// A file shorter than a whole configuration: refused before anything of it is taken.
inline constexpr std::string_view ShortFile = "Configuration file error! (1025 bytes)";

// The status label while an opened file is downloaded.
inline constexpr std::string_view Downloading = "Downloading parameters...";

}  // namespace vorn::config_text
