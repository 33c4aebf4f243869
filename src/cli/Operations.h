#pragma once

#include <memory>

#include "cli/CliOptions.h"
#include "cli/Operation.h"

namespace vorn::cli {

// The state machine that runs `kind` on one unit.
std::unique_ptr<Operation> MakeOperation(OperationKind kind);

}  // namespace vorn::cli
