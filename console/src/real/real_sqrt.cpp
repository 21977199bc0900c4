// real_sqrt: Newton's iteration g = (x/g + g)/2 in core operations, from a first estimate
// that halves the exponent and keeps the significand.
#include "console/real_functions.h"
#include "real/real_checked.h"
#include "real/real_core.h"

namespace console {

real_outcome real_sqrt_outcome(Real6 x_real) {
    using namespace real_internal;
    const real_word x = word_of(x_real);
    if (is_zero(x)) return {x_real, 0};
    if (is_negative(x)) return {zero, real_error_invalid};

    // The floor of the signed half, for odd negative powers too (C++20 shifts arithmetically).
    const int estimate_exponent = 128 + ((exponent_of(x) - 128) >> 1);
    // The iteration stops once a step moves g by less than about 2^-20 of g.
    const int threshold = estimate_exponent - 20;
    real_word g = (x & ~exponent_mask) | static_cast<real_word>(estimate_exponent);
    for (;;) {
        const real_word q = div_words(x, g).word;
        // Halving s by its exponent byte is exact: q and g are positive and far above 2^-127.
        const real_word s = add_words(q, g).word - 1;
        const real_word step = sub_words(s, g).word;
        g = s;
        if (exponent_of(step) < threshold) return {real_of_word(g), 0};
    }
}

Real6 real_sqrt(Real6 x, call_site where) {
    return real_internal::value_or_run_error(real_sqrt_outcome(x), where);
}

}  // namespace console
