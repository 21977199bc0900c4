// real_sin: reduction to [0, half pi] by whole, half and quarter turns, then the odd
// series to x^15 in nested form. Each step is one core operation in this order, with
// these constants, so the results are fixed to the bit.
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

// -1/15!, 1/13!, -1/11!, 1/9!, -1/7!, 1/5!, -1/3!, highest power first. These bytes, not
// the fractions: some are not the nearest Real6 to theirs.
constexpr real_word sine_coefficients[7] = {
    word_of_bytes(0x58, 0x9D, 0x39, 0x9F, 0x3F, 0xD7), word_of_bytes(0x60, 0x43, 0x9D, 0x30, 0x92, 0x30),
    word_of_bytes(0x67, 0xAA, 0x3F, 0x28, 0x32, 0xD7), word_of_bytes(0x6E, 0xB6, 0x2A, 0x1D, 0xEF, 0x38),
    word_of_bytes(0x74, 0x0D, 0xD0, 0x00, 0x0D, 0xD0), word_of_bytes(0x7A, 0x88, 0x88, 0x88, 0x88, 0x08),
    word_of_bytes(0x7E, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA),
};

// Below 2^-20 the sine is its argument to the last bit.
constexpr int smallest_series_exponent = 108;

bool at_least(real_word x, real_word y) { return compare_words(x, y) != real_order::less; }

// x − x³/3! + x⁵/5! − … − x¹⁵/15! in nested form over y = x².
real_word series(real_word x) {
    const real_word y = mul_words(x, x).word;
    real_word s = mul_words(sine_coefficients[0], y).word;
    for (int k = 1; k < 7; ++k) {
        s = add_words(s, sine_coefficients[k]).word;
        s = mul_words(s, y).word;
    }
    s = add_words(s, one).word;
    return mul_words(s, x).word;
}

}  // namespace

real_word sine_of(real_word x) {
    if (exponent_of(x) < smallest_series_exponent) return x;
    // Only the fraction of x / two pi survives: large arguments keep few bits.
    if (at_least(with_sign(x, false), two_pi)) x = mul_words(fraction_part(div_words(x, two_pi).word), two_pi).word;
    if (is_negative(x)) x = add_words(x, two_pi).word;
    const bool half_turn = at_least(x, pi);
    if (half_turn) x = sub_words(x, pi).word;
    if (at_least(x, half_pi)) x = add_words(with_sign(x, true), pi).word;
    if (exponent_of(x) >= smallest_series_exponent) x = series(x);
    if (half_turn && !is_zero(x)) x = negated(x);
    return x;
}

}  // namespace real_internal

Real6 real_sin(Real6 x) { return real_internal::real_of_word(real_internal::sine_of(real_internal::word_of(x))); }

}  // namespace console
