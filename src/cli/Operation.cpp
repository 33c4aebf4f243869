/*
 * Ends a unit on an interrupt, with a message that depends on whether the line is idle.
 */
#include "cli/Operation.h"

namespace vorn::cli {

void Operation::OnInterrupt(UnitContext& unit) {
    const bool sending = !unit.LineIdle();
    unit.Finish({ExitCode::Interrupted,
                 sending ? "Interrupted while frames were going out: the unit may hold part of one"
                         : "Interrupted"});
}

}  // namespace vorn::cli
