// Addition and subtraction on words: the algorithm, inline, so that the square root, the
// sine and the text conversions, which chain it, pay no call and no conversion per step.
// real_add.cpp exports it.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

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

// x + y. A zero operand gives the other one unchanged, bytes and all; an operand more
// than 40 binary places below the other leaves it unchanged.
inline word_result add_words(real_word x, real_word y) {
    if (is_zero(y)) return {x, error_code::none};
    if (is_zero(x)) return {y, error_code::none};
    // Taken apart no further than their working forms: each step fewer on the way. The
    // branches here are cheaper than arithmetic choices even for varied operands, and in
    // the chains of the functions they are all but always predicted.
    real_word big = x, small = y;
    if (exponent_of(y) > exponent_of(x)) std::swap(big, small);
    const int d = exponent_of(big) - exponent_of(small);
    if (d >= 41) return {big, error_code::none};

    if (((x ^ y) & sign_mask) == 0) {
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

inline word_result sub_words(real_word x, real_word y) { return add_words(x, negated(y)); }

}  // namespace console::real_internal
