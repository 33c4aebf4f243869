/*
 * Has the unit store its configuration once the operator agrees. Begin only asks; OnAnswer queues
 * the command and starts the wait; OnFrame ends the unit on the final progress report.
 */
#include "cli/StoreConfigOperation.h"

#include <string>

#include "comp/CompTexts.h"
#include "files/ConfigurationTexts.h"
#include "protocol/Frames.h"

namespace vorn::cli {

void StoreConfigOperation::Begin(UnitContext& unit) {
    unit.Ask(std::string(comp_text::Proceed));
}

void StoreConfigOperation::OnAnswer(UnitContext& unit, bool yes) {
    if (!yes) {
        unit.Finish({ExitCode::Declined, "not stored: the question was not answered Yes"});
        return;
    }
    if (!unit.Queue(cmd::StoreConfiguration, {})) {
        unit.Finish({ExitCode::TransferFailed, std::string(config_text::NotQueued)});
        return;
    }
    // Until this is set the kind is None, for which FollowProgress returns Nothing, so a stray
    // progress report cannot finish the operation early.
    m_kind = TransferKind::LastBlock;
    unit.ShowProgress("storing the configuration", BlockWriteDataSize);
    unit.Await(TransferTimeout::Awaited::ProgressReports, ExitCode::TransferFailed,
               std::string(comp_text::TransferTimedOut));
}

void StoreConfigOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                   std::span<const std::uint8_t> payload) {
    // A mere count restarts the wait inside FollowProgress and needs nothing here.
    if (unit.FollowProgress(m_kind, code, payload) != ProgressStep::FinishTransfer) return;
    unit.Finish({ExitCode::Success,
                 std::string(comp_text::DownloadComplete) + " the configuration is stored"});
}

}  // namespace vorn::cli
