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

// Refusals: the file or request is turned down and nothing changes.
inline constexpr std::string_view PointCountRefused = "Point count error! (0 ~ 1024)";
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
