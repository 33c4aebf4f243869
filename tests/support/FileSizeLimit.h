#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorn::test {

// What a run under a file size limit saw, and whether it finished: exited normally with 0, within
// the patience, and no expectation failed in it.
struct ChildRun {
    bool finished = false;
    std::string seen;
};

// `run` in a copy of this process under a file size limit, so a write fails half-way as on a full
// disk: SIGXFSZ ignored, setrlimit(RLIMIT_FSIZE). What `run` returns (the boxes' texts, say)
// comes back through a pipe, which the limit does not bound.
ChildRun RunWithFileSizeLimit(std::uintmax_t limitBytes, const std::function<std::string()>& run);

}  // namespace vorn::test
