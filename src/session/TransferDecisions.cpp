/*
 * Maps a progress report to the next step: a count other than 0xFFFF is shown even with kind None,
 * while 0xFFFF is resolved by the kind.
 */
#include "session/TransferDecisions.h"

#include "wire/Codes.h"

namespace vorn {

ProgressStep DecideProgressReport(TransferKind kind, std::uint16_t count) {
    if (count != rsp::ProgressFinished) return ProgressStep::ShowCount;
    switch (kind) {
        case TransferKind::FirstTableHalf:
            return ProgressStep::SendSecondHalf;
        case TransferKind::LastBlock:
            return ProgressStep::FinishTransfer;
        case TransferKind::None:
            break;
    }
    return ProgressStep::Nothing;
}

}  // namespace vorn
