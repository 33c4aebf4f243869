#pragma once

#include <chrono>

namespace vorn::test {

// How much shorter than (n-1) x 10 ms the span from the first to the last of n paced bytes may
// look when they are read back over a pseudo-terminal. The reader stamps a byte when it gets to
// read it, not when it was written: a late read lengthens one gap and shortens the next by the
// same amount, so inside the span those errors cancel and the span loses at most the lateness of
// its first byte (a late last byte only lengthens it). On a busy machine pinned to two cores a
// reader thread can wait a few tens of milliseconds for a core; 50 ms covers that with room to
// spare and is still far below what an unpaced write would lose, so a span check stays
// meaningful for any run of more than about six bytes.
inline constexpr std::chrono::milliseconds kLateReadTolerance{50};

}  // namespace vorn::test
