// real_sqrt_core: the root of Newton's iteration g = (x/g + g)/2 in core operations, from
// a first estimate that halves the exponent and keeps the significand; real_sqrt.h finds
// it without the iteration outside one band of operands.
#include "console/real_functions.h"
#include "real/real_chain.h"
#include "real/real_div.h"
#include "real/real_sqrt.h"

namespace console {

namespace {

using namespace real_internal;

// The iteration, for a positive x; out of line and called last, so that the rule's path
// keeps no registers and no frame for it.
[[gnu::noinline]] real_result iterated_root(real_word x) {
    // The floor of the signed half, for odd negative powers too (C++20 shifts arithmetically).
    const int estimate_exponent = exponent_bias - 1 + ((exponent_of(x) - (exponent_bias - 1)) >> 1);
    // The iteration stops once a step moves g by less than about 2^-20 of g.
    const int threshold = estimate_exponent - 20;
    // The steps in working values, packed only where a word is needed: every q, g and s
    // here lies within about 2^-66 to 2^66, so no step leaves the range and the words the
    // core operations would pass between them carry nothing more.
    const working_value xv = working_value_of(x);
    working_value g{estimate_exponent, xv.working};
    // The first quotient needs no divide: g has x's significand, so the division gives the
    // power of two 2^(e(x) − e(g)) exactly, an exponent byte from 66 to 193.
    working_value q{exponent_of(x) - estimate_exponent + exponent_bias, implied_one << guard_bits};
    for (;;) {
        // s = q + g as add_words forms it, then halved on its exponent, which is exact;
        // then the step s − g as sub_words forms it.
        working_value s = plus({positive_sign, q}, {positive_sign, g}).v;
        --s.exponent;
        const chain_value step = plus({positive_sign, s}, {negative_sign, g});
        g = s;
        if (step.v.exponent < threshold) return {real_of_word(word_of_working(g)), error_code::none};
        q = rounded(quotient_of(xv, g));
    }
}

}  // namespace

real_result real_sqrt_core(Real6 x_real) {
    using namespace real_internal;
    const real_word x = word_of(x_real);
    if (is_zero(x)) return {x_real, error_code::none};
    if (is_negative(x)) return {Real6{}, error_code::invalid_operation};
    const rule_root root = root_by_rule(x);
    if (!root.decided) return iterated_root(x);
    return {real_of_word(root.word), error_code::none};
}

}  // namespace console
