// The square root as the library computed it before it decided most operands from the
// exact root: Newton's iteration g = (x/g + g)/2 in core operations for every operand,
// from a first estimate that halves the exponent and keeps the significand. The
// reference its rule is checked against, exhaustively (sqrt_rule_check) and by samples.
#pragma once

#include "real/real_chain.h"
#include "real/real_div.h"

namespace real_test {

// The root of a positive word.
inline console::real_internal::real_word iterated_sqrt(console::real_internal::real_word x) {
    using namespace console::real_internal;
    const int estimate_exponent = exponent_bias - 1 + ((exponent_of(x) - (exponent_bias - 1)) >> 1);
    const int threshold = estimate_exponent - 20;
    const working_value xv = working_value_of(x);
    working_value g{estimate_exponent, xv.working};
    working_value q{exponent_of(x) - estimate_exponent + exponent_bias, implied_one << guard_bits};
    for (;;) {
        working_value s = plus({positive_sign, q}, {positive_sign, g}).v;
        --s.exponent;
        const chain_value step = plus({positive_sign, s}, {negative_sign, g});
        g = s;
        if (step.v.exponent < threshold) return word_of_working(g);
        q = rounded(quotient_of(xv, g));
    }
}

}  // namespace real_test
