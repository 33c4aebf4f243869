// The byte list file (".mtb"): any text is read over two different earlier tables, once by the
// reader and once as "Open Compensation Table" opens it. A line whose number was read gives the
// same entry whatever came before, and a line without one keeps the earlier entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "comp/ByteListFile.h"
#include "comp/OpenTable.h"

namespace {

using namespace vorn;
using fuzz::Check;

TableEntries Filled(std::int8_t value) {
    TableEntries entries;
    entries.fill(value);
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TableEntries overZeros = ReadByteListFile(text, Filled(0));
    WorkingTable table;
    table.entries = Filled(1);
    const OpenResult opened = OpenByteListFile(table, text);
    Check(opened.message == "Complete" && !opened.openViewer, "a byte list always completes");
    const TableEntries& overOnes = table.entries;
    for (std::size_t i = 0; i < overZeros.size(); ++i) {
        // Unread in both means 0 over zeros and 1 over ones; read means one value for both.
        const bool kept = overZeros[i] == 0 && overOnes[i] == 1;
        Check(kept || overZeros[i] == overOnes[i], "an entry is the file's or the earlier one");
    }
    return 0;
}
