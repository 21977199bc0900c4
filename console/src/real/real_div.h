// Division on words: the algorithm, inline for the square root, the sine and the text
// conversions; real_div.cpp exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// ⌊Mx × 2^41 / My⌋ for significands Mx, My in [2^39, 2^40), in two divisions of 64 bits
// by 64: 21 quotient bits, then 20 from the remainder (below My); Mx × 2^21 and the
// remainder × 2^20 both stay below 2^61. Exact, as one division of 128 bits by 64 would
// be; that division is one instruction on x86-64 alone, and a routine of many steps
// elsewhere (WebAssembly's takes 2.7 times as long as these two divisions).
constexpr std::uint64_t significand_quotient(std::uint64_t mx, std::uint64_t my) {
    const std::uint64_t high = (mx << 21) / my, rest = (mx << 21) % my;
    return high << 20 | (rest << 20) / my;
}

// The magnitude of x / y, unrounded.
inline working_value quotient_of(working_value x, working_value y) {
    const std::uint64_t mx = x.working >> guard_bits, my = y.working >> guard_bits;
    // Q = (Mx × 2^41) div My has 42 bits when Mx ≥ My, else 41; only its leading 41 bits
    // (40 and the rounding bit) count, so the working significand is Q moved up to 48 bits.
    const unsigned wide = mx >= my ? 1u : 0u;
    const std::uint64_t quotient = significand_quotient(mx, my);
    return {x.exponent - y.exponent + exponent_bias - 1 + static_cast<int>(wide), quotient << (7 - wide)};
}

// x / y for a non-zero y.
inline word_result div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, quotient_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
