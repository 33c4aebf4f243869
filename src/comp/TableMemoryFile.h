#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comp/WorkingTable.h"
#include "wire/Codes.h"

namespace vorn {

using TableMemory = std::array<std::uint8_t, TableMemorySize>;

// The table memory as a download leaves it for CN1 (connector 1) or CN2: every word carries the
// entry in the connector's byte lane and 0 in the other. Nothing for CN3 and CN4, which have no
// table.
std::optional<TableMemory> TableMemoryFor(const TableEntries& entries, int connector);

// A table memory file (".mem") as read: the refusal, or the entries of CN1's byte lane.
struct TableMemoryFileRead {
    std::string refusal;  // empty when the file was read
    TableEntries entries{};
};

// Reads the first 2048 bytes of a table memory file: entry i is byte 2i, whichever connector the
// file was saved for. A file shorter than the table memory is refused.
TableMemoryFileRead ReadTableMemoryFile(std::span<const std::uint8_t> bytes);

// The table memory file of a memory block: the 2048 bytes as the unit sent them.
std::vector<std::uint8_t> WriteTableMemoryFile(
    std::span<const std::uint8_t, TableMemorySize> block);

}  // namespace vorn
