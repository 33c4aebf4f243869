/*
 * Queues one read command for the table memory, then ends the unit on the first memory block
 * frame, with the outcome of writing that block to a file.
 */
#include "cli/TableReadOperation.h"

#include <string>

#include "comp/CompTexts.h"
#include "comp/TableMemoryFile.h"
#include "protocol/Frames.h"

namespace vorn::cli {

void TableReadOperation::Begin(UnitContext& unit) {
    unit.Queue(cmd::ReadTableMemory, {});
    unit.ShowProgress("table memory", 1 + TableMemorySize);
    unit.Await(TransferTimeout::Awaited::TableMemoryBlock, ExitCode::NoAnswer,
               std::string(comp_text::TableMemoryReadTimedOut));
}

void TableReadOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                 std::span<const std::uint8_t> payload) {
    // Frames of other codes pass by without ending the operation or its wait.
    if (code != rsp::MemoryBlock) return;
    const std::string path = UnitFileName(unit.Options().file, unit.Device());
    // first<TableMemorySize>() needs at least that many bytes in the payload, and anything beyond
    // them is not written.
    const IFiles::WriteResult written =
        unit.Files().write(path, WriteTableMemoryFile(payload.first<TableMemorySize>()));
    if (!written.ok) {
        unit.Finish({ExitCode::NotWritten,
                     std::string(comp_text::TableMemoryNotSaved) + "\n" + written.error});
        return;
    }
    // The code stays at its default, Success.
    UnitResult result;
    result.text = std::string(comp_text::TableMemorySaved) + " " + path;
    result.json.Add("file", path);
    unit.Finish(std::move(result));
}

}  // namespace vorn::cli
