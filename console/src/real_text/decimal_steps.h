// The steps that both directions of the text form share, on words in registers and
// inline, so that a conversion pays no call per digit or per power: times ten, and
// scaling by a power of ten. Internal to the real text form; times_ten and scale_pow10
// export them.
#pragma once

#include <cstdint>

#include "console/real_text.h"
#include "real/real_core.h"

namespace console::real_text_internal {

using real_internal::flagged_word;
using real_internal::real_word;

// x × 1.25 × 8 for a non-zero x, on its 48-bit working significand. The guard bits are
// zero, so the quarter is exact, and so is the halving after a carry (the sum's low six
// bits are zero). The shared rounding step then rounds half up, as the result is
// positive, and fails beyond exponent byte 255.
constexpr flagged_word times_ten_word(real_word x) {
    const real_internal::unpacked u = real_internal::unpack(x);
    std::uint64_t working = u.significand << 8;
    working += working >> 2;
    const unsigned carry = static_cast<unsigned>(working >> 48);
    working >>= carry;
    return real_internal::round_and_pack(false, u.exponent + static_cast<int>(carry) + 3, working);
}

// x × 10^m, -38 ≤ m ≤ 38: one table entry, at most three times_ten steps and one core
// multiplication or division.
inline flagged_word scale_pow10_word(real_word x, int m) {
    if (m < -38 || m > 38) return {0, true};
    // A product with the entry 10^0 = 1 is x itself, bit for bit (a zero as six zero bytes).
    if (m == 0) return {real_internal::is_zero(x) ? 0 : x, false};
    const int magnitude = m < 0 ? -m : m;
    real_word power = real_internal::word_of(pow10_table[magnitude / 4]);
    // At most 10^36 × 10 × 10, well inside the range: no overflow here.
    for (int steps = magnitude % 4; steps > 0; --steps) power = times_ten_word(power).word;
    return m > 0 ? real_internal::mul_words(x, power) : real_internal::div_words(x, power);
}

}  // namespace console::real_text_internal
