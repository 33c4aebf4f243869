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
// A file saved from a unit of another type, looked at without a download: opening it refuses
// it without a word, the compare says why it shows nothing.
inline constexpr std::string_view OtherUnitType = "Configuration file error! (another unit type)";
// A file the tool could not write; the reason follows on the next line.
inline constexpr std::string_view SaveFailed = "Configuration save Fail!!";
// A download the transmit queue has no room for: refused before anything of it is queued.
inline constexpr std::string_view NotQueued = "Download Fail!! (transmit queue full)";

// The status label while an opened file is downloaded.
inline constexpr std::string_view Downloading = "Downloading parameters...";

// The compare: over its lines before a download, or when a file is looked at alone.
inline constexpr std::string_view DownloadChanges =
    "The download changes these settings of the unit:";
inline constexpr std::string_view DownloadChangesNothing =
    "The download changes no setting of the unit.";
inline constexpr std::string_view FileDiffers = "The file differs from the unit in these settings:";
inline constexpr std::string_view FileDiffersInNothing =
    "The file holds the unit's configuration: no setting differs.";
// Its column heads.
inline constexpr std::string_view ConnectorColumn = "Connector";
inline constexpr std::string_view SettingColumn = "Setting";
inline constexpr std::string_view CurrentColumn = "Current value";
inline constexpr std::string_view DownloadedColumn = "New value";
inline constexpr std::string_view FileColumn = "In the file";

}  // namespace vorn::config_text
