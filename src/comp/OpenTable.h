#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"

namespace vorn {

// The text files of the tables (point files, byte lists, calibration files) are read whole up to
// this size; a bigger one is refused with comp_text::FileTooLarge before it is looked at.
inline constexpr std::size_t MaxTableFileBytes = 16u << 20;

// What opening a file leaves for the window ("Open Compensation Table") to show.
struct OpenResult {
    std::string message;      // shown in a box with OK; empty when nothing is shown
    bool openViewer = false;  // the point file goes to the desktop's viewer
};

// A table memory file: the entries replaced by CN1's byte lane. A short file is refused and
// changes nothing.
OpenResult OpenTableMemoryFile(WorkingTable& table, std::span<const std::uint8_t> bytes);

// A byte list file: the entries replaced one by one (unreadable lines keep theirs); "Complete".
OpenResult OpenByteListFile(WorkingTable& table, std::string_view text);

// A point file: mode and point list replaced and, with CN1 selected, the entries built from them
// by the file variant with CN1's settings and the model's resolution (recomputed by the caller);
// "Fail!" when the build fails, otherwise the file is shown, with comp_text::EveryEntryZero when
// the build left every entry 0 from values that are not. With another connector the entries
// stay. The table's origin records the point file and the build. A refused point count changes
// nothing.
OpenResult OpenPointFile(WorkingTable& table, std::string_view text, const ChannelModel& model);

}  // namespace vorn
