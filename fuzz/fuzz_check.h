// How a fuzz target reports a property that does not hold: it says which and aborts, so
// that libFuzzer counts the input as a finding and keeps it, and the corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", what);
    std::abort();
}

}  // namespace fuzz
