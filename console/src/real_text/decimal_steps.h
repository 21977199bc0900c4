// The steps that both directions of the text form share, inline so that a conversion
// pays no call per digit or per power: times ten, and scaling by a power of ten.
// Internal to the real text form; times_ten and scale_pow10 export them.
#pragma once

#include <cstdint>

#include "console/real6.h"
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console::real_text_internal {

struct word_flagged {
    std::uint64_t word;  // of no use when overflow is set
    bool overflow;
};

// x × 1.25 × 8 on the 48-bit working significand of a non-zero x; the result is
// positive. The guard bits are zero, so the quarter is exact, and so is the halving
// after a carry (the sum's low six bits are zero). Adding half a unit rounds to
// nearest, halves up.
inline word_flagged times_ten_word(std::uint64_t word) {
    constexpr std::uint64_t carry_out = std::uint64_t{1} << 48;
    int exponent = exponent_of(word);
    std::uint64_t working = significand_of(word) << 8;
    working += working >> 2;
    if (working >= carry_out) {
        working >>= 1;
        ++exponent;
    }
    working += 128;
    if (working >= carry_out) {
        working >>= 1;
        ++exponent;
    }
    exponent += 3;
    if (exponent > 255) return {0, true};
    return {fields_word(false, exponent, working >> 8), false};
}

// x × 10^m, -38 ≤ m ≤ 38: one table entry, at most three times_ten steps and one core
// multiplication or division.
inline real_flagged scale_pow10_step(Real6 x, int m) {
    if (m < -38 || m > 38) return {Real6{}, true};
    // A product with the entry 10^0 = 1 is x itself, bit for bit (a zero as six zero bytes).
    if (m == 0) return {exponent_of(word_of(x)) == 0 ? Real6{} : x, false};
    const int magnitude = m < 0 ? -m : m;
    std::uint64_t power = word_of(pow10_table[magnitude / 4]);
    // At most 10^36 × 10 × 10, well inside the range: no overflow here.
    for (int steps = magnitude % 4; steps > 0; --steps) power = times_ten_word(power).word;
    return m > 0 ? real_mul_core(x, real_of_word(power)) : real_div_core(x, real_of_word(power));
}

}  // namespace console::real_text_internal
