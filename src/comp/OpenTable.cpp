#include "comp/OpenTable.h"

#include "comp/ByteListFile.h"
#include "comp/CompTexts.h"
#include "comp/PointFile.h"
#include "comp/PointFileCheck.h"
#include "comp/TableBuild.h"
#include "comp/TableMemoryFile.h"

namespace vorn {

OpenResult OpenTableMemoryFile(WorkingTable& table, std::span<const std::uint8_t> bytes) {
    const TableMemoryFileRead read = ReadTableMemoryFile(bytes);
    if (!read.refusal.empty()) return {read.refusal, false};
    table.entries = read.entries;
    return {};
}

OpenResult OpenByteListFile(WorkingTable& table, std::string_view text) {
    table.entries = ReadByteListFile(text, table.entries);
    return {std::string(comp_text::Complete), false};
}

OpenResult OpenPointFile(WorkingTable& table, std::string_view text, const ChannelModel& model) {
    const PointFileRead read = ReadPointFile(text, table.mode, table.points.count);
    if (!read.refusal.empty()) return {read.refusal, false};
    table.mode = read.mode;
    table.points = read.points;
    TableOrigin& origin = table.origin;
    origin.points = TableOrigin::Points::PointFile;
    origin.built = model.selectedConnector == 1;
    origin.overflow = {};
    const bool fitted =
        !origin.built ||
        BuildFileTable(table.points, table.entries, BuildSettingsFor(model, 1), &origin.overflow);
    origin.builtEntries = table.entries;
    if (!fitted) return {std::string(comp_text::BuildFailed), false};
    // A table report or other text reads as a point file without points and builds the all-zero
    // table, whose download clears the unit's: said before anyone downloads it.
    if (const std::string_view missing = MissingPoints(read); origin.built && !missing.empty()) {
        return {std::string(missing) + "\n" + std::string(comp_text::ZeroTableClears), true};
    }
    // Nothing would reach the unit, and nothing else would say so.
    if (origin.built && EveryEntryZeroFromPoints(table.points, table.entries))
        return {std::string(comp_text::EveryEntryZero), true};
    return {"", true};
}

}  // namespace vorn
