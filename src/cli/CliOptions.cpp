/*
 * Maps command line values to text: an operation kind to the word the user types, and a file name
 * pattern to the name one unit's file gets. Both functions work from their arguments alone, so
 * they can be called in any order. UnitFileName is what keeps several units of one run from
 * sharing a file.
 */
#include "cli/CliOptions.h"

namespace vorn::cli {

std::string_view OperationName(OperationKind kind) {
    switch (kind) {
        case OperationKind::Identify:
            return "identify";
        case OperationKind::ReadRegister:
            return "read-register";
        case OperationKind::WriteRegister:
            return "write-register";
        case OperationKind::SaveConfig:
            return "save-config";
        case OperationKind::CompareConfig:
            return "compare-config";
        case OperationKind::DownloadConfig:
            return "download-config";
        case OperationKind::DownloadTable:
            return "download-table";
        case OperationKind::ClearTable:
            return "clear-table";
        case OperationKind::ReadTable:
            return "read-table";
        case OperationKind::StoreConfig:
            return "store-config";
        case OperationKind::ClearCounts:
            return "clear-counts";
        case OperationKind::WatchCounts:
            return "watch-counts";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "";
}

std::string UnitFileName(std::string_view pattern, std::string_view device) {
    // A device without a slash is its own name.
    const std::size_t slash = device.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? device : device.substr(slash + 1);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = pattern.find(UnitPlaceholder); at != std::string_view::npos;
         at = pattern.find(UnitPlaceholder, from)) {
        out += pattern.substr(from, at - from);
        out += name;
        // The search goes on behind the placeholder in the pattern, not in the result, so a device
        // name is never expanded again. "a-{unit}-{unit}" on /dev/ttyUSB0 gives
        // "a-ttyUSB0-ttyUSB0".
        from = at + UnitPlaceholder.size();
    }
    out += pattern.substr(from);
    return out;
}

}  // namespace vorn::cli
