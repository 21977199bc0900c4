// real_sin and real_cos: reduction to [0, half pi] by whole, half and quarter turns, then
// the odd series to x^15 in nested form. Each step is one core operation in this order,
// with these constants, so the results are fixed to the bit.
#include "console/real_functions.h"
#include "real/real_core.h"

namespace console {

namespace {

using namespace real_internal;

constexpr Real6 minus_half_pi{{0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9}};
constexpr Real6 half_pi{{0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49}};
constexpr Real6 pi{{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}};
constexpr Real6 two_pi{{0x83, 0x21, 0xA2, 0xDA, 0x0F, 0x49}};
constexpr Real6 one{{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}};

// -1/15!, 1/13!, -1/11!, 1/9!, -1/7!, 1/5!, -1/3!, highest power first. These bytes, not
// the fractions: some are not the nearest Real6 to theirs.
constexpr Real6 sine_coefficients[7] = {
    {{0x58, 0x9D, 0x39, 0x9F, 0x3F, 0xD7}}, {{0x60, 0x43, 0x9D, 0x30, 0x92, 0x30}},
    {{0x67, 0xAA, 0x3F, 0x28, 0x32, 0xD7}}, {{0x6E, 0xB6, 0x2A, 0x1D, 0xEF, 0x38}},
    {{0x74, 0x0D, 0xD0, 0x00, 0x0D, 0xD0}}, {{0x7A, 0x88, 0x88, 0x88, 0x88, 0x08}},
    {{0x7E, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA}},
};

// Below 2^-20 the sine is its argument to the last bit.
constexpr int smallest_series_exponent = 108;

bool at_least(Real6 x, Real6 y) { return compare(x, y) != real_order::less; }

Real6 series(Real6 x) {
    const Real6 y = mul_core(x, x).value;
    Real6 s = mul_core(sine_coefficients[0], y).value;
    for (int k = 1; k < 7; ++k) {
        s = add_core(s, sine_coefficients[k]).value;
        s = mul_core(s, y).value;
    }
    s = add_core(s, one).value;
    return mul_core(s, x).value;
}

}  // namespace

Real6 real_sin(Real6 x) {
    if (x.bytes[0] < smallest_series_exponent) return x;
    // Only the fraction of x / two pi survives: large arguments keep few bits.
    if (at_least(with_sign(x, false), two_pi)) x = mul_core(fraction_part(div_core(x, two_pi).value), two_pi).value;
    if (is_negative(x)) x = add_core(x, two_pi).value;
    const bool half_turn = at_least(x, pi);
    if (half_turn) x = sub_core(x, pi).value;
    if (at_least(x, half_pi)) x = add_core(with_sign(x, true), pi).value;
    if (x.bytes[0] >= smallest_series_exponent) x = series(x);
    if (half_turn && !is_zero(x)) x = negated(x);
    return x;
}

Real6 real_cos(Real6 x) {
    Real6 t = add_core(x, minus_half_pi).value;
    if (!is_zero(t)) t = negated(t);
    return real_sin(t);
}

}  // namespace console
