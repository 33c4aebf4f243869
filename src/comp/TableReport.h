#pragma once

#include <string>

#include "comp/WorkingTable.h"

namespace vorn {

// The table report of a download: a heading, 36 hyphens, then one row per entry with its index,
// its word's unit address, the entry in decimal and its 8 bits in hexadecimal
// ("5, 0x900a, -3(0xfd)"); every line ends with CR LF. Not a point file.
std::string WriteTableReport(const TableEntries& entries);

}  // namespace vorn
