// Values carried through the chains of the functions (the sine's reduction and series)
// unpacked, with the word operations' steps to the bit.
#pragma once

#include <bit>
#include <cstdint>

#include "real/real_add.h"
#include "real/real_mul.h"
#include "real/real_word.h"

namespace console::real_internal {

// A value carried from step to step of a chain without packing: its sign and its working
// form, exponent 1 to 255 with the guard bits zero, or exponent 0 for zero. Each step
// below is the word operation it names (mul_words, add_words, compare_words) to the bit:
// the same working significand, the same rounding, and a result outside the range is
// zero as the word operation's is. Only the packing between the steps is left out.
struct chain_value {
    bool negative;
    working_value v;
};

inline constexpr chain_value zero_value{false, {0, 0}};

constexpr chain_value value_of_word(real_word x) { return {is_negative(x), working_value_of(x)}; }

constexpr real_word word_of_value(chain_value s) {
    if (s.v.exponent == 0) return 0;
    return with_sign(word_of_working(s.v), s.negative);
}

// The rounding and range check of round_and_pack.
constexpr chain_value rounded_value(bool negative, working_value v) {
    const working_value r = rounded(v);
    if (r.exponent <= 0 || r.exponent >= 256) return zero_value;
    return {negative, r};
}

// mul_words.
inline chain_value times(chain_value x, chain_value y) {
    if (x.v.exponent == 0 || y.v.exponent == 0) return zero_value;
    return rounded_value(x.negative != y.negative, product_of(x.v, y.v));
}

// The places a difference moves up to bring its leading 1 to bit 47, as
// std::countl_zero(working) − 16. In the sine's series every sum has unlike signs and
// moves by 0 or 1 places, which two tests, predicted step by step, find sooner than the
// count.
constexpr int normalizing_shift(std::uint64_t working) {
    if (working >> 47 != 0) return 0;
    if (working >> 46 != 0) return 1;
    return std::countl_zero(working) - 16;
}

// add_ordered: big's exponent lies d ≥ 0 above small's.
inline chain_value plus_ordered(chain_value big, chain_value small, int d) {
    if (d >= 41) return big;
    if (big.negative == small.negative) return rounded_value(big.negative, like_sign_sum(big.v, small.v));
    const std::uint64_t small_w = small.v.working >> d;
    const bool small_wins = small_w >= big.v.working;
    const std::uint64_t working = small_wins ? small_w - big.v.working : big.v.working - small_w;
    if (working == 0) return zero_value;
    const int shift = normalizing_shift(working);
    const int exponent = big.v.exponent - shift;
    if (exponent <= 0) return zero_value;
    return rounded_value(small_wins ? small.negative : big.negative, {exponent, working << shift});
}

// add_words.
inline chain_value plus(chain_value x, chain_value y) {
    if (y.v.exponent == 0) return x;
    if (x.v.exponent == 0) return y;
    const int d = x.v.exponent - y.v.exponent;
    return d >= 0 ? plus_ordered(x, y, d) : plus_ordered(y, x, -d);
}

constexpr chain_value negated_value(chain_value x) { return {!x.negative, x.v}; }


// compare_words(x, c) != less for a positive constant c: a negative value or zero is less.
inline bool at_least(chain_value x, chain_value c) {
    if (x.negative || x.v.exponent == 0) return false;
    return x.v.exponent != c.v.exponent ? x.v.exponent > c.v.exponent : x.v.working >= c.v.working;
}

}  // namespace console::real_internal
