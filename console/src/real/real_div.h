// Division on words: the algorithm, inline for the square root, the sine and the text
// conversions; real_div.cpp exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// (high × 2^64 + low) / divisor for a quotient known to fit 64 bits (high below
// divisor). On x86-64 that is one divide instruction; the general 128-bit division
// routine costs about half as much again per quotient. The dividend comes in its two
// halves, each formed by a plain shift: formed as one 128-bit shift, GCC takes the high
// half from a double shift, which costs the division a nanosecond on its way.
inline std::uint64_t narrow_quotient(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__)
    std::uint64_t quotient, remainder;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
    return quotient;
#else
    return static_cast<std::uint64_t>((static_cast<uint128>(high) << 64 | low) / divisor);
#endif
}

// The magnitude of x / y, unrounded.
inline working_value quotient_of(working_value x, working_value y) {
    const std::uint64_t mx = x.working >> guard_bits, my = y.working >> guard_bits;
    // Q = (Mx × 2^41) div My has 42 bits when Mx ≥ My, else 41; only its leading 41 bits
    // (40 and the rounding bit) count, so the working significand is Q moved up to 48 bits.
    const unsigned wide = mx >= my ? 1u : 0u;
    const std::uint64_t quotient = narrow_quotient(mx >> (64 - 41), mx << 41, my);
    return {x.exponent - y.exponent + exponent_bias - 1 + static_cast<int>(wide), quotient << (7 - wide)};
}

// x / y for a non-zero y.
inline word_result div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, quotient_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
