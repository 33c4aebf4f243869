#pragma once

#include <string_view>

// The texts the compensation tables show, in one place for the core and the windows.
namespace vorn::comp_text {

// Asked (OK/Cancel) before a table download, a clear and the store configuration.
inline constexpr std::string_view Proceed = "진행하시겠습니까?";

// Results.
inline constexpr std::string_view Complete = "Complete";
// Every transfer that completed: a table download or clear, a parameter download, a store.
inline constexpr std::string_view DownloadComplete = "Download Complete!!";
inline constexpr std::string_view TableMemorySaved = "Compensation Mem. Save Complete!!";
inline constexpr std::string_view BuildFailed = "Fail!";
inline constexpr std::string_view ConversionFailed = "Open data error!";
// A point file whose values are not all 0 built nothing but zeros: the build reads its values as
// nanometres, so a file in micrometres (as "Make file" writes it) is a thousand times too small.
// Shown after the open, the file is still shown.
inline constexpr std::string_view EveryEntryZero =
    "Every table entry is 0, though the point values are not (micrometres read as nanometres?)";
// The same under the table preview's chart.
inline constexpr std::string_view EveryEntryZeroNote =
    "Entries: all 0, though the point values are not (um read as nm?)";

// Refusals: the file or request is turned down and nothing changes.
inline constexpr std::string_view PointCountRefused = "Point count error! (0 ~ 1024)";
// A file read as a point file without points: its table would be all zero.
inline constexpr std::string_view NoPointCount = "Point file error! (no point count)";
inline constexpr std::string_view NoPoints = "Point file error! (no points)";
inline constexpr std::string_view NoTargets = "Calibration file error! (no targets)";
// Said in the window after either of the first two: the table it opened is all 0.
inline constexpr std::string_view ZeroTableClears =
    "The table is all 0: downloading it clears the unit's table.";
inline constexpr std::string_view TargetCountRefused = "Target count error! (0 ~ 500)";
inline constexpr std::string_view ShortTableMemoryFile = "Memory file error! (2048 bytes)";
inline constexpr std::string_view TableConnectorOnly = "Compensation table: CN1 or CN2 only!";
// A file above what the tool reads whole (16 MB), refused before it is looked at.
inline constexpr std::string_view FileTooLarge = "File size error! (16 MB max)";

// A file the tool could not write; the reason follows on the next line.
inline constexpr std::string_view PointFileNotSaved = "Point file save Fail!!";
inline constexpr std::string_view TableReportNotSaved = "Table report save Fail!!";
inline constexpr std::string_view TableMemoryNotSaved = "Compensation Mem. Save Fail!!";

// A transfer that the unit stopped answering, ended by the transfer timeout.
inline constexpr std::string_view TransferTimedOut = "Download Fail!! (no answer)";
inline constexpr std::string_view TableMemoryReadTimedOut =
    "Compensation Mem. Read Fail!! (no answer)";

}  // namespace vorn::comp_text
