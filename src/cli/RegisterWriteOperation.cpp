/*
 * Writes one register, reads it back and reports both values. Success means that the read was
 * answered, not that the two values agree.
 */
#include "cli/RegisterWriteOperation.h"

#include "cli/RegisterReadOperation.h"
#include "cli/UnitReports.h"
#include "protocol/Frames.h"

namespace vorn::cli {

void RegisterWriteOperation::Begin(UnitContext& unit) {
    const CliOptions& options = unit.Options();
    unit.Queue(cmd::RegisterWrite, BuildRegisterWrite(options.address, options.value));
    // Queued behind the write, so the value read is the one the unit holds after it; one wait
    // covers both frames.
    unit.Queue(cmd::RegisterRead, BuildRegisterRead(options.address));
    unit.Await(TransferTimeout::Awaited::Answer, ExitCode::NoAnswer,
               "No answer from the unit to the write of register " + AddressText(options.address));
}

void RegisterWriteOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                     std::span<const std::uint8_t> payload) {
    const CliOptions& options = unit.Options();
    // The read's answer, not the write's echo: the ledger tells which one a value answers.
    if (unit.LastAsked() != RequestKind::RegisterRead) return;
    const auto value = RegisterValueFor(options.address, code, payload);
    if (!value) return;
    // The value read back gives the top-level members; the value asked for goes under "written",
    // so the caller can compare them.
    Json json = RegisterJson(options.address, *value);
    json.Add("written", RegisterJson(options.address, options.value));
    unit.Finish({ExitCode::Success,
                 "wrote " + RegisterText(options.address, options.value) + ", reads back " +
                     RegisterText(options.address, *value),
                 std::move(json)});
}

}  // namespace vorn::cli
