// The operations on values carried through the chains of the functions (the square root's
// iteration, the sine's reduction and series) unpacked, as the word operations compute
// them: the same unrounded results and the same rounding with its range check; only the
// packing between the steps is left out.
#pragma once

#include <cstdint>

#include "real/real_add.h"
#include "real/real_mul.h"
#include "real/real_word.h"

namespace console::real_internal {

// Each operation is inlined into its chain, whatever the compiler's own measure of its
// size: a chain_value (24 bytes) passed to or returned from a call goes through memory,
// which a call per step of the sine's series makes its largest cost.

// mul_words.
[[gnu::always_inline]] inline chain_value times(chain_value x, chain_value y) {
    if (x.v.exponent == 0 || y.v.exponent == 0) return zero_value;
    return rounded_in_range(x.sign ^ y.sign, product_of(x.v, y.v)).value;
}

// add_words: big's exponent lies d ≥ 0 above small's.
[[gnu::always_inline]] inline chain_value plus_ordered(chain_value big, chain_value small, int d) {
    if (d >= addition_reach) return big;
    const chain_value sum = unrounded_sum(big, small, d);
    return rounded_in_range(sum.sign, sum.v).value;
}

// add_words.
[[gnu::always_inline]] inline chain_value plus(chain_value x, chain_value y) {
    if (y.v.exponent == 0) return x;
    if (x.v.exponent == 0) return y;
    const int d = x.v.exponent - y.v.exponent;
    return d >= 0 ? plus_ordered(x, y, d) : plus_ordered(y, x, -d);
}

constexpr chain_value negated_value(chain_value x) { return {x.sign ^ sign_mask, x.v}; }

// compare_words(x, c) != less for a positive constant c: a negative value or zero is less.
inline bool at_least(chain_value x, chain_value c) {
    if (x.sign != positive_sign || x.v.exponent == 0) return false;
    return x.v.exponent != c.v.exponent ? x.v.exponent > c.v.exponent : x.v.working >= c.v.working;
}

}  // namespace console::real_internal
