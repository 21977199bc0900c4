// real_sin: reduction to [0, half pi] by whole, half and quarter turns, then the odd
// series to x^15 in nested form. Each step is one core operation in this order, with
// these constants, so the results are fixed to the bit.
#include <bit>
#include <cstdint>

#include "console/real_functions.h"
#include "real/real_chain.h"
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

// -1/15!, 1/13!, -1/11!, 1/9!, -1/7!, 1/5!, -1/3!, highest power first. These bytes, not
// the fractions: some are not the nearest Real6 to theirs.
constexpr chain_value sine_coefficients[7] = {
    value_of_word(word_of_bytes(0x58, 0x9D, 0x39, 0x9F, 0x3F, 0xD7)),
    value_of_word(word_of_bytes(0x60, 0x43, 0x9D, 0x30, 0x92, 0x30)),
    value_of_word(word_of_bytes(0x67, 0xAA, 0x3F, 0x28, 0x32, 0xD7)),
    value_of_word(word_of_bytes(0x6E, 0xB6, 0x2A, 0x1D, 0xEF, 0x38)),
    value_of_word(word_of_bytes(0x74, 0x0D, 0xD0, 0x00, 0x0D, 0xD0)),
    value_of_word(word_of_bytes(0x7A, 0x88, 0x88, 0x88, 0x88, 0x08)),
    value_of_word(word_of_bytes(0x7E, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA)),
};

constexpr chain_value one_value = value_of_word(one);

constexpr chain_value pi_value = value_of_word(pi), half_pi_value = value_of_word(half_pi),
                      two_pi_value = value_of_word(two_pi);

// x − x³/3! + x⁵/5! − … − x¹⁵/15! in nested form over y = x², one rounded operation per
// step. Each sum is of unlike signs and moves by 0 or 1 places.
chain_value series(chain_value x) {
    const chain_value y = times(x, x);
    chain_value s = times(sine_coefficients[0], y);
    for (int k = 1; k < 7; ++k) {
        s = plus(s, sine_coefficients[k]);
        s = times(s, y);
    }
    s = plus(s, one_value);
    return times(s, x);
}

}  // namespace

real_word sine_of_value(bool negative, int exponent, std::uint64_t working) {
    chain_value v{negative ? negative_sign : positive_sign, {exponent, working}};
    if (exponent < smallest_series_exponent) return word_of_value(v);
    // Only the fraction of x / two pi survives: large arguments keep few bits.
    if (at_least({positive_sign, v.v}, two_pi_value)) {
        // div_words(x, two_pi) on the unpacked x, which is not zero here.
        const word_result turns = round_and_pack(v.sign, quotient_of(v.v, two_pi_value.v));
        // mul_words(fraction, two_pi) on the unpacked fraction, below 1: no overflow.
        v = times(value_of_word(fraction_part(turns.word)), two_pi_value);
    }
    // The rest of the reduction and the series on values of the chain, packed once at
    // the end.
    if (v.sign != positive_sign) v = plus(v, two_pi_value);
    const bool half_turn = at_least(v, pi_value);
    if (half_turn) v = plus(v, negated_value(pi_value));
    if (at_least(v, half_pi_value)) v = plus({negative_sign, v.v}, pi_value);
    if (v.v.exponent >= smallest_series_exponent) v = series(v);
    if (half_turn && v.v.exponent != 0) v = negated_value(v);
    return word_of_value(v);
}

}  // namespace real_internal

Real6 real_sin(Real6 x) {
    using namespace real_internal;
    const real_word word = word_of(x);
    // Below the series' reach the sine is x itself, bytes and all.
    if (exponent_of(word) < smallest_series_exponent) return x;
    const chain_value v = value_of_word(word);
    return real_of_word(sine_of_value(v.sign != positive_sign, v.v.exponent, v.v.working));
}

}  // namespace console
