#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/LanguageChoice.h"

namespace vorn::cli {

// What one run of vorn-cli does on every unit.
enum class OperationKind {
    Identify,
    ReadRegister,
    WriteRegister,
    SaveConfig,
    CompareConfig,
    DownloadConfig,
    DownloadTable,
    ClearTable,
    ReadTable,
    StoreConfig,
    ClearCounts,
    WatchCounts,
};

// The operation's name on the command line ("read-register").
std::string_view OperationName(OperationKind kind);

// What a table is built from, told by the file's extension.
enum class TableSource {
    PointFile,    // ".comp" or ".csv"
    Calibration,  // ".rtl", a laser-calibration deviation file
};

// The command line, checked: every field holds a value the operations can use as it is.
struct CliOptions {
    OperationKind operation = OperationKind::Identify;
    // The units' devices in command line order (--device as given, --port through the rule).
    std::vector<std::string> devices;
    bool json = false;
    bool yes = false;
    bool dryRun = false;
    // How long an answer may take once the line is idle (or after the unit's last progress).
    std::chrono::milliseconds timeout{10000};
    // --frame-log: every frame sent and received appended to this file, one per unit ("{unit}"
    // as in the operation's file, needed with several units).
    std::optional<std::string> frameLogFile;
    // --lang: the questions' language; none: the language the window's menu remembers.
    std::optional<Language> language;

    // read-register, write-register.
    std::uint16_t address = 0;
    std::uint32_t value = 0;
    // The operation's file (a .dat, .mem, or the table's source); "{unit}" stands for the
    // device's name (UnitFileName).
    std::string file;
    // download-table, clear-table: CN1 or CN2.
    int connector = 0;
    TableSource source = TableSource::PointFile;
    std::optional<std::string> reportFile;
    std::optional<std::string> memFile;
    std::int32_t offset = 0;
    // The field under "Scale pitch (um)" or "Resolution (nm)", as the table build reads it.
    std::optional<std::string> scalePitch;
    std::optional<std::string> resolution;
    // watch-counts.
    int count = 0;  // 0: until interrupted
    std::chrono::milliseconds interval{100};
};

// "{unit}" in a file name replaced by the device's own name (the last part of its path), so
// several units write files of their own: "cfg-{unit}.dat" on /dev/ttyUSB0 is "cfg-ttyUSB0.dat".
inline constexpr std::string_view UnitPlaceholder = "{unit}";
std::string UnitFileName(std::string_view pattern, std::string_view device);

}  // namespace vorn::cli
