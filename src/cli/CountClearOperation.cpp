/*
 * Clears the unit's counts with two register writes and confirms it by polling. Begin queues all
 * three frames at once and starts the wait; OnFrame ends the operation on the position report.
 */
#include "cli/CountClearOperation.h"

#include "cli/UnitReports.h"
#include "protocol/Frames.h"

namespace vorn::cli {

void CountClearOperation::Begin(UnitContext& unit) {
    unit.Queue(cmd::RegisterWrite, BuildRegisterWrite(addr::CountClear, 0));
    unit.Queue(cmd::RegisterWrite, BuildRegisterWrite(addr::UpdateAtOrigin, 0));
    // Queued behind both writes, because the report it brings is what gets printed as the cleared
    // counts.
    unit.Queue(cmd::IdlePoll, {});
    unit.Await(TransferTimeout::Awaited::Answer, ExitCode::NoAnswer,
               "No position report from the unit after the count clear");
}

void CountClearOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                  std::span<const std::uint8_t> /*payload*/) {
    // The session has stored the counts in the model already.
    if (code != rsp::PositionReport) return;
    const ChannelModel& model = unit.Model();
    unit.Finish({ExitCode::Success, "counts cleared: " + CountsText(model), CountsJson(model)});
}

}  // namespace vorn::cli
