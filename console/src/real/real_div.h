// Division on words: the algorithm, inline for the square root and the text conversions;
// real_div.cpp exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// dividend / divisor for a quotient known to fit 64 bits (dividend >> 64 below divisor).
// On x86-64 that is one divide instruction; the general 128-bit division routine costs
// about half as much again per quotient.
inline std::uint64_t narrow_quotient(uint128 dividend, std::uint64_t divisor) {
#if defined(__x86_64__)
    std::uint64_t quotient, remainder;
    asm("divq %4"
        : "=a"(quotient), "=d"(remainder)
        : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)), "rm"(divisor));
    return quotient;
#else
    return static_cast<std::uint64_t>(dividend / divisor);
#endif
}

// The magnitude of x / y, unrounded.
inline working_value quotient_of(working_value x, working_value y) {
    const std::uint64_t mx = x.working >> guard_bits, my = y.working >> guard_bits;
    // Q = (Mx × 2^41) div My has 42 bits when Mx ≥ My, else 41; only its leading 41 bits
    // (40 and the rounding bit) count, so the working significand is Q moved up to 48 bits.
    const unsigned wide = mx >= my ? 1u : 0u;
    const std::uint64_t quotient = narrow_quotient(static_cast<uint128>(mx) << 41, my);
    return {x.exponent - y.exponent + 128 + static_cast<int>(wide), quotient << (7 - wide)};
}

// x / y for a non-zero y.
inline word_result div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack(is_negative(x ^ y), quotient_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
