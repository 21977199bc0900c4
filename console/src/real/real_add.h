// Addition and subtraction: the one algorithm, on words for the exported operations and
// the text conversions and on chain values for the functions (real_chain.h), inline, so
// that the square root, the sine and the text conversions, which chain it, pay no call
// and no conversion per step. real_add.cpp exports it.
#pragma once

#include <bit>
#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// Operands more than this many binary places apart leave the larger one unchanged: the
// smaller one shifts out of the 48-bit working field whole.
inline constexpr int addition_reach = 41;

// big + small of like signs, unrounded: big.exponent ≥ small.exponent and less than 41
// apart. The smaller operand loses whatever it shifts out of the 48-bit field (no sticky
// bit); the carry out of the sum moves it one exponent up and loses its lowest bit.
constexpr working_value like_sign_sum(working_value big, working_value small) {
    const std::uint64_t working = big.working + (small.working >> (big.exponent - small.exponent));
    const unsigned carry = static_cast<unsigned>(working >> 48);
    return {big.exponent + static_cast<int>(carry), working >> carry};
}

// big + small, unrounded, for non-zero operands whose exponents lie d apart, 0 ≤ d <
// addition_reach, big's the larger (or the first of equal ones). Of unlike signs the
// smaller operand loses whatever it shifts out of the 48-bit field here too, then the
// difference is renormalised; a difference that cancels to zero, or whose exponent falls
// to 0 or below on the way, is zero_value, which rounds to zero.
[[gnu::always_inline]] constexpr chain_value unrounded_sum(chain_value big, chain_value small, int d) {
    if (big.sign != small.sign) {
        const std::uint64_t small_w = small.v.working >> d;
        const bool small_wins = small_w >= big.v.working;
        const std::uint64_t working = small_wins ? small_w - big.v.working : big.v.working - small_w;
        if (working == 0) return zero_value;
        // The places it moves up to bring its leading 1 to bit 47, counted.
        const int shift = std::countl_zero(working) - 16;
        const int exponent = big.v.exponent - shift;
        if (exponent <= 0) return zero_value;
        return {small_wins ? small.sign : big.sign, {exponent, working << shift}};
    }
    return {big.sign, like_sign_sum(big.v, small.v)};
}

// big + small on words, ordered as for unrounded_sum.
[[gnu::always_inline]] inline word_result add_ordered(real_word big, real_word small, int d) {
    if (d >= addition_reach) return {big, error_code::none};
    const chain_value sum = unrounded_sum(value_of_word(big), value_of_word(small), d);
    return round_and_pack(sum.sign, sum.v);
}

// x + y. A zero operand gives the other one unchanged, bytes and all; an operand more
// than 40 binary places below the other leaves it unchanged. Inlined at every level of
// optimisation: at -O2 (Debian's flags) and in WebAssembly the compiler's own measure
// keeps it out of line, and the call, one per addition, costs the exported operations
// about a third of their time.
[[gnu::always_inline]] inline word_result add_words(real_word x, real_word y) {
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

[[gnu::always_inline]] inline word_result sub_words(real_word x, real_word y) { return add_words(x, negated(y)); }

}  // namespace console::real_internal
