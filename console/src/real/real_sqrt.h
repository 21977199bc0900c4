// The square root: Newton's iteration, and the rule that finds its root from the
// exact root for most operands without running it.
//
// The iteration ends in a doubly rounded last step: with r the exact root truncated to 40
// bits and f the place of the exact root within its last unit (root = r + f), it gives
// r + 1 for every f ≥ 1/4 (the nearest value for f ≥ 1/2, one above it below that) and r
// for every f < 1/16; only between the two does the path of its steps decide. So r and
// the remainder N − r² are found exactly, r from the hardware root of a double, and the
// iteration runs for that band alone (about 3/16 of the operands). The rule was checked
// against the iteration on every significand for both parities of the exponent, which is
// all the iteration can tell apart (tests/real/sqrt_rule_check.cpp): each of its steps is
// the same on x·4^k.
#pragma once

#include <cmath>
#include <cstdint>

#include "real/real_chain.h"
#include "real/real_div.h"
#include "real/real_word.h"

namespace console::real_internal {

// The root of a positive x by Newton's iteration g = (x/g + g)/2 in core operations, from
// a first estimate that halves the exponent and keeps the significand: the root the rule
// below gives without it for most operands.
inline real_word iterated_root(real_word x) {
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
        if (step.v.exponent < threshold) return word_of_working(g);
        q = rounded(quotient_of(xv, g));
    }
}

struct rule_root {
    bool decided;  // false: the band the iteration alone decides
    real_word word;
};

// The root of a positive x, where the rule decides it.
inline rule_root root_by_rule(real_word x) {
    // x = M × 2^(e − 168) for the significand M and the exponent byte e; with N = M × 2^t,
    // t of e's parity, the root is √N × 2^(exponent − 168), √N in [2^39, 2^40).
    const int e = exponent_of(x);
    const std::uint64_t m = working_of(x) >> guard_bits;
    const bool odd = (e & 1) != 0;
    const int t = odd ? 39 : 40;
    int exponent = (e + 168 - t) >> 1;
    // N has 40 significant bits, so the double holds it exactly and its root lies within
    // one unit of its 53 bits, 2^-12, of √N even rounded twice: r, its floor, is ⌊√N⌋ or
    // one away. N − r² is small, so its low 64 bits give it exactly, and one step either
    // way corrects r.
    const double root = std::sqrt(static_cast<double>(m) * (odd ? 0x1p39 : 0x1p40));
    // Below 2^40: converted as a signed integer, which x86-64 has one instruction for.
    auto r = static_cast<std::uint64_t>(static_cast<std::int64_t>(root));
    auto remainder = static_cast<std::int64_t>((m << t) - r * r);
    if (remainder < 0) {
        --r;
        remainder += static_cast<std::int64_t>(2 * r + 1);
    } else if (remainder > static_cast<std::int64_t>(2 * r)) {
        remainder -= static_cast<std::int64_t>(2 * r + 1);
        ++r;
    }
    // f ≥ 1/4 ⇔ N ≥ (r + 1/4)² ⇔ 16(N − r²) ≥ 8r + 1; f < 1/16 ⇔ 256(N − r²) < 32r + 1.
    const auto rem = static_cast<std::uint64_t>(remainder);
    if (16 * rem >= 8 * r + 1) {
        ++r;
        // Only the largest significand's root, 2^40 less a half, carries.
        if (r >> significand_bits != 0) {
            r >>= 1;
            ++exponent;
        }
    } else if (256 * rem >= 32 * r + 1) {
        return {false, 0};
    }
    return {true, (r & fraction_mask) << guard_bits | static_cast<real_word>(exponent)};
}

}  // namespace console::real_internal
