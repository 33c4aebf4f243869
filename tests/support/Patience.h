#pragma once

#include <chrono>

namespace vorn::test {

// How long a test waits for what must come eventually (an answer, a load, a lost link, a
// simulator starting) before it calls it missing: far beyond what a busy machine with two cores
// takes, so only a fault runs out of it.
inline constexpr std::chrono::seconds kPatience{30};

}  // namespace vorn::test
