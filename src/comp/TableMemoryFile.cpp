/*
 * Converts between signed table entries and the unit's table memory, where each two-byte word
 * holds one byte lane per connector. Saving a file is a plain copy of the block.
 */
#include "comp/TableMemoryFile.h"

#include <cstddef>

#include "comp/CompTexts.h"

namespace vorn {

std::optional<TableMemory> TableMemoryFor(const TableEntries& entries, int connector) {
    if (connector != 1 && connector != 2) return std::nullopt;
    const std::size_t lane = connector == 1 ? 0 : 1;
    TableMemory memory{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry 5 goes to byte 10 for CN1 and byte 11 for CN2; -3 is stored as 0xfd.
        memory[2 * i + lane] = static_cast<std::uint8_t>(entries[i]);
    }
    return memory;
}

TableMemoryFileRead ReadTableMemoryFile(std::span<const std::uint8_t> bytes) {
    TableMemoryFileRead read;
    // Checked before the loop, which reads up to byte 2046 without a bounds check of its own.
    if (bytes.size() < static_cast<std::size_t>(TableMemorySize)) {
        read.refusal = comp_text::ShortTableMemoryFile;
        return read;
    }
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        read.entries[i] = static_cast<std::int8_t>(bytes[2 * i]);
    }
    return read;
}

std::vector<std::uint8_t> WriteTableMemoryFile(
    std::span<const std::uint8_t, TableMemorySize> block) {
    return {block.begin(), block.end()};
}

}  // namespace vorn
