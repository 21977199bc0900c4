// Addition and subtraction on words: the algorithm, inline, so that the square root, the
// sine and the text conversions, which chain it, pay no call and no conversion per step.
// real_add.cpp exports it.
#pragma once

#include <bit>
#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// big + small of like signs, unrounded: big.exponent ≥ small.exponent and less than 41
// apart. The smaller operand loses whatever it shifts out of the 48-bit field (no sticky
// bit); the carry out of the sum moves it one exponent up and loses its lowest bit.
constexpr working_value like_sign_sum(working_value big, working_value small) {
    const std::uint64_t working = big.working + (small.working >> (big.exponent - small.exponent));
    const unsigned carry = static_cast<unsigned>(working >> 48);
    return {big.exponent + static_cast<int>(carry), working >> carry};
}

// big + small for non-zero operands whose exponent bytes lie d ≥ 0 apart, big's the
// larger (or the first of equal ones).
[[gnu::always_inline]] inline word_result add_ordered(real_word big, real_word small, int d) {
    if (d >= 41) return {big, error_code::none};
    if (((big ^ small) & sign_mask) == 0) {
        return round_and_pack(is_negative(big), like_sign_sum(working_value_of(big), working_value_of(small)));
    }
    // Unlike signs: the smaller operand loses whatever it shifts out of the 48-bit field
    // here too, then the difference is renormalised; a result that cancels to zero, or
    // whose exponent falls to 0 or below on the way, is zero.
    const std::uint64_t big_w = working_of(big);
    const std::uint64_t small_w = working_of(small) >> d;
    const bool small_wins = small_w >= big_w;
    const std::uint64_t working = small_wins ? small_w - big_w : big_w - small_w;
    if (working == 0) return {0, error_code::none};
    const int shift = std::countl_zero(working) - 16;
    const int exponent = exponent_of(big) - shift;
    if (exponent <= 0) return {0, error_code::none};
    return round_and_pack(is_negative(small_wins ? small : big), {exponent, working << shift});
}

// x + y. A zero operand gives the other one unchanged, bytes and all; an operand more
// than 40 binary places below the other leaves it unchanged.
inline word_result add_words(real_word x, real_word y) {
    if (is_zero(y)) return {x, error_code::none};
    if (is_zero(x)) return {y, error_code::none};
    // Taken apart no further than their working forms: each step fewer on the way. The
    // order of the operands is a branch with the steps written out on each side, so that
    // no swap of registers stands before the arithmetic; in the chains of the functions
    // it is all but always predicted.
    const int d = exponent_of(x) - exponent_of(y);
    if (d >= 0) return add_ordered(x, y, d);
    return add_ordered(y, x, -d);
}

inline word_result sub_words(real_word x, real_word y) { return add_words(x, negated(y)); }

}  // namespace console::real_internal
