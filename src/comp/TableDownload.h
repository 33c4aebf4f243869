#pragma once

#include <optional>

#include "comp/TableMemoryFile.h"
#include "comp/WorkingTable.h"
#include "protocol/Frames.h"

namespace vorn {

// The two block writes of a table download: the first half to 0x9000 (entries 0..511), the
// second to 0x9400 (entries 512..1023).
enum class TableHalf { First, Second };

// A table download as it goes out. The table memory is laid out once, when the download starts,
// so the second half belongs to the same table and connector as the first even when the working
// table is rebuilt or another connector is selected while the first half is in flight.
class TableDownload {
  public:
    // The download of the entries for CN1 (connector 1) or CN2; nothing for CN3 and CN4, whose
    // byte lanes do not exist.
    static std::optional<TableDownload> Start(const TableEntries& entries, int connector);

    // The block write payload of a half: its address, then its 1024 bytes of table memory.
    BlockWritePayload Half(TableHalf half) const;
    const TableMemory& Memory() const { return m_memory; }

  private:
    explicit TableDownload(const TableMemory& memory) : m_memory(memory) {}

    TableMemory m_memory;
};

}  // namespace vorn
