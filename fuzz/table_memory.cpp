// The table memory file (".mem"): any bytes are read. A file shorter than the table memory is
// refused and changes nothing; otherwise entry i is byte 2i, the bytes after the first 2048 are
// not looked at, and CN1's table memory of the entries read gives the same lane back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "comp/CompTexts.h"
#include "comp/OpenTable.h"
#include "comp/TableMemoryFile.h"

namespace {

using namespace vorn;
using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const TableMemoryFileRead read = ReadTableMemoryFile(bytes);

    WorkingTable table;
    table.entries.fill(5);
    const WorkingTable before = table;
    const OpenResult opened = OpenTableMemoryFile(table, bytes);
    Check(!opened.openViewer, "a table memory file is not shown in the viewer");

    if (size < static_cast<std::size_t>(TableMemorySize)) {
        Check(read.refusal == comp_text::ShortTableMemoryFile, "a short file is refused");
        Check(opened.message == read.refusal && table == before, "a refused file changes nothing");
        return 0;
    }
    Check(read.refusal.empty() && opened.message.empty(), "a whole file is read without a box");
    Check(table.entries == read.entries, "opening takes the entries read");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        Check(static_cast<std::uint8_t>(read.entries[i]) == bytes[2 * i], "entry i is byte 2i");
    }
    const std::optional<TableMemory> memory = TableMemoryFor(read.entries, 1);
    Check(memory.has_value(), "CN1 has a table memory");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        Check((*memory)[2 * i] == bytes[2 * i] && (*memory)[2 * i + 1] == 0,
              "CN1's lane carries the entries, the other lane zeros");
    }
    const std::span<const std::uint8_t, TableMemorySize> block(data, TableMemorySize);
    const std::vector<std::uint8_t> written = WriteTableMemoryFile(block);
    Check(std::equal(written.begin(), written.end(), block.begin(), block.end()),
          "a memory block is written byte for byte");
    return 0;
}
