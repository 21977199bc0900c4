// How a fuzz target reports a property that does not hold: it says which and aborts, so
// that libFuzzer counts the input as a finding and keeps it, and the corpus replay fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", what);
    std::abort();
}

// What the input layer skips before a token: the bytes 0 to 32, except Ctrl-Z (26), the
// end-of-file mark, which ends the input.
constexpr bool is_blank(std::uint8_t byte) { return byte <= 32 && byte != 26; }

}  // namespace fuzz
