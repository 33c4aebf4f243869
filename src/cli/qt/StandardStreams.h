#pragma once

namespace vorn::cli {

// Stdout and stderr lead to the same file (one terminal, or 2>&1), so a line written to both
// would show twice.
bool StdoutIsStderr();

}  // namespace vorn::cli
