#pragma once

#include <string>
#include <string_view>

#include "comp/WorkingTable.h"

namespace vorn {

// Reads a byte list file (".mtb"): line i holds a number whose low 8 bits become entry i. An
// entry whose number cannot be read keeps its value from `previous`.
TableEntries ReadByteListFile(std::string_view text, const TableEntries& previous);

// The byte list of the entries: 1024 lines, each entry as a signed decimal, CR LF line ends.
std::string WriteByteListFile(const TableEntries& entries);

}  // namespace vorn
