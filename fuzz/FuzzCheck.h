#pragma once

#include <cstdio>
#include <cstdlib>

namespace vorn::fuzz {

// A property of a reader that an input broke: said where, then abort, so libFuzzer keeps the
// input as a crash file. (clang 14 has no std::source_location with this library; the builtins
// give the caller's place all the same.)
inline void Check(bool holds, const char* what, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
    if (holds) return;
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace vorn::fuzz
