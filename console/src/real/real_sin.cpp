// real_sin: reduction to [0, half pi] by whole, half and quarter turns, then the odd
// series to x^15 in nested form. Each step is one core operation in this order, with
// these constants, so the results are fixed to the bit.
#include <bit>
#include <cstdint>

#include "console/real_functions.h"
#include "real/real_add.h"
#include "real/real_compare.h"
#include "real/real_div.h"
#include "real/real_int.h"
#include "real/real_mul.h"
#include "real/real_sin.h"

namespace console {

namespace real_internal {

namespace {

constexpr real_word half_pi = word_of_bytes(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr real_word pi = word_of_bytes(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr real_word two_pi = word_of_bytes(0x83, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr real_word one = word_of_bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00);

// A value in the series, carried from step to step without packing: its sign and its
// working form, exponent 1 to 255 with the guard bits zero, or exponent 0 for zero. Each
// step below is the word operation of the same name (mul_words, add_words) to the bit:
// the same working significand, the same rounding, and a result outside the range is
// zero as the word operation's is. Only the packing between the steps is left out.
struct series_value {
    bool negative;
    working_value v;
};

constexpr series_value zero_value{false, {0, 0}};

constexpr series_value value_of_word(real_word x) { return {is_negative(x), working_value_of(x)}; }

constexpr real_word word_of_value(series_value s) {
    if (s.v.exponent == 0) return 0;
    return with_sign(word_of_working(s.v), s.negative);
}

// The rounding and range check of round_and_pack.
constexpr series_value rounded_value(bool negative, working_value v) {
    const working_value r = rounded(v);
    if (r.exponent <= 0 || r.exponent >= 256) return zero_value;
    return {negative, r};
}

// mul_words.
inline series_value times(series_value x, series_value y) {
    if (x.v.exponent == 0 || y.v.exponent == 0) return zero_value;
    return rounded_value(x.negative != y.negative, product_of(x.v, y.v));
}

// The places a difference moves up to bring its leading 1 to bit 47, as
// std::countl_zero(working) − 16. In the series every sum has unlike signs and moves by
// 0 or 1 places, which two tests, predicted step by step, find sooner than the count.
constexpr int normalizing_shift(std::uint64_t working) {
    if (working >> 47 != 0) return 0;
    if (working >> 46 != 0) return 1;
    return std::countl_zero(working) - 16;
}

// add_ordered: big's exponent lies d ≥ 0 above small's.
inline series_value plus_ordered(series_value big, series_value small, int d) {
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
inline series_value plus(series_value x, series_value y) {
    if (y.v.exponent == 0) return x;
    if (x.v.exponent == 0) return y;
    const int d = x.v.exponent - y.v.exponent;
    return d >= 0 ? plus_ordered(x, y, d) : plus_ordered(y, x, -d);
}

// -1/15!, 1/13!, -1/11!, 1/9!, -1/7!, 1/5!, -1/3!, highest power first. These bytes, not
// the fractions: some are not the nearest Real6 to theirs.
constexpr series_value sine_coefficients[7] = {
    value_of_word(word_of_bytes(0x58, 0x9D, 0x39, 0x9F, 0x3F, 0xD7)),
    value_of_word(word_of_bytes(0x60, 0x43, 0x9D, 0x30, 0x92, 0x30)),
    value_of_word(word_of_bytes(0x67, 0xAA, 0x3F, 0x28, 0x32, 0xD7)),
    value_of_word(word_of_bytes(0x6E, 0xB6, 0x2A, 0x1D, 0xEF, 0x38)),
    value_of_word(word_of_bytes(0x74, 0x0D, 0xD0, 0x00, 0x0D, 0xD0)),
    value_of_word(word_of_bytes(0x7A, 0x88, 0x88, 0x88, 0x88, 0x08)),
    value_of_word(word_of_bytes(0x7E, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA)),
};

constexpr series_value one_value = value_of_word(one);

// Below 2^-20 the sine is its argument to the last bit.
constexpr int smallest_series_exponent = 108;

bool at_least(real_word x, real_word y) { return compare_words(x, y) != real_order::less; }

// compare_words(x, c) != less for a positive constant c: a negative value or zero is less.
bool at_least(series_value x, series_value c) {
    if (x.negative || x.v.exponent == 0) return false;
    return x.v.exponent != c.v.exponent ? x.v.exponent > c.v.exponent : x.v.working >= c.v.working;
}

constexpr series_value negated_value(series_value x) { return {!x.negative, x.v}; }

// x − x³/3! + x⁵/5! − … − x¹⁵/15! in nested form over y = x², one rounded operation per
// step.
series_value series(series_value x) {
    const series_value y = times(x, x);
    series_value s = times(sine_coefficients[0], y);
    for (int k = 1; k < 7; ++k) {
        s = plus(s, sine_coefficients[k]);
        s = times(s, y);
    }
    s = plus(s, one_value);
    return times(s, x);
}

}  // namespace

real_word sine_of(real_word x) {
    if (exponent_of(x) < smallest_series_exponent) return x;
    // Only the fraction of x / two pi survives: large arguments keep few bits.
    if (at_least(with_sign(x, false), two_pi)) x = mul_words(fraction_part(div_words(x, two_pi).word), two_pi).word;
    // The rest of the reduction and the series on values: add_words and mul_words to the
    // bit, without packing in between.
    constexpr series_value pi_value = value_of_word(pi), half_pi_value = value_of_word(half_pi),
                           two_pi_value = value_of_word(two_pi);
    series_value v = value_of_word(x);
    if (v.negative) v = plus(v, two_pi_value);
    const bool half_turn = at_least(v, pi_value);
    if (half_turn) v = plus(v, negated_value(pi_value));
    if (at_least(v, half_pi_value)) v = plus({true, v.v}, pi_value);
    if (v.v.exponent >= smallest_series_exponent) v = series(v);
    if (half_turn && v.v.exponent != 0) v = negated_value(v);
    return word_of_value(v);
}

}  // namespace real_internal

Real6 real_sin(Real6 x) { return real_internal::real_of_word(real_internal::sine_of(real_internal::word_of(x))); }

}  // namespace console
