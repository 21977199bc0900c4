// Division on words: the algorithm, inline for the square root and the text conversions;
// real_div.cpp exports it.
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

// A divisor known in advance, for quotient_by_constant: its word, its significand D, and
// R = ⌈2^121 / D⌉ in two parts. D lies in [2^39, 2^40), so R lies in (2^81, 2^82]: its
// high part is below 2^19.
struct constant_divisor {
    real_word word;
    std::uint64_t significand;
    std::uint64_t reciprocal_low;   // R mod 2^64
    std::uint64_t reciprocal_high;  // ⌊R / 2^64⌋
};

constexpr constant_divisor divisor_of(real_word y) {
    const std::uint64_t d = working_of(y) >> guard_bits;
    const uint128 r = ((uint128{1} << 121) + d - 1) / d;
    return {y, d, static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(r >> 64)};
}

// quotient_of(x, y) for a constant y, with Q = ⌊Mx·2^41 / D⌋ found by the reciprocal
// instead of a divide: Mx·R / 2^80 exceeds Mx·2^41 / D by less than Mx / 2^80 < 2^-40 <
// 1/D, and the fraction of Mx·2^41 / D is at most 1 − 1/D, so the floor of the one is Q.
// Mx·R is Mx × the low part, of which only the high half counts (its low half is below
// 2^64, 16 bits short of the shift), plus Mx × the high part moved up by 64: two
// products side by side, with no correction after them.
inline working_value quotient_by_constant(working_value x, const constant_divisor& y) {
    const std::uint64_t mx = x.working >> guard_bits, my = y.significand;
    const auto low_product_high = static_cast<std::uint64_t>((static_cast<uint128>(mx) * y.reciprocal_low) >> 64);
    const std::uint64_t quotient = (mx * y.reciprocal_high + low_product_high) >> 16;
    const unsigned wide = mx >= my ? 1u : 0u;
    return {x.exponent - exponent_of(y.word) + exponent_bias - 1 + static_cast<int>(wide), quotient << (7 - wide)};
}

// x / y for a non-zero y.
inline word_result div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, quotient_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
