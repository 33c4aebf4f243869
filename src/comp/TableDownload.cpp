/*
 * Turns one table into the two payloads the unit takes, both cut from a single stored copy of the
 * table memory.
 */
#include "comp/TableDownload.h"

#include <span>

#include "wire/Codes.h"

namespace vorn {

std::optional<TableDownload> TableDownload::Start(const TableEntries& entries, int connector) {
    const std::optional<TableMemory> memory = TableMemoryFor(entries, connector);
    // Refusing here means an object exists only with a laid-out memory, so Half needs no failure
    // result.
    if (!memory) return std::nullopt;
    return TableDownload(*memory);
}

BlockWritePayload TableDownload::Half(TableHalf half) const {
    const bool first = half == TableHalf::First;
    const std::span<const std::uint8_t, TableMemorySize> memory(m_memory);
    return BuildBlockWrite(
        first ? addr::TableHalf0 : addr::TableHalf1,
        first ? memory.first<BlockWriteDataSize>() : memory.last<BlockWriteDataSize>());
}

}  // namespace vorn
