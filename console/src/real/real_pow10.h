// Scaling by powers of ten, shared by both directions of the decimal conversion: the
// table of powers, times ten, and x × 10^m. Inline on words, so that a conversion pays
// no call per digit or per power.
#pragma once

#include <bit>
#include <cstdint>

#include "real/real_div.h"
#include "real/real_mul.h"
#include "real/real_word.h"

namespace console::real_internal {

// The word of the Real6 nearest to a positive integer below 2^128. No power 10^(4i)
// lies halfway between two Real6 values: 10^(4i) = 5^(4i) × 2^(4i), and no 5^(4i) has
// exactly 41 bits (5^16 has 38, 5^20 has 47), so the bits below the rounding bit are
// never all zero when it is set.
constexpr real_word nearest_word(uint128 n) {
    int bits = bit_width(n);
    std::uint64_t kept;
    if (bits <= significand_bits) {
        kept = (n << (significand_bits - bits)).low();
    } else {
        const int dropped = bits - significand_bits;
        kept = (n >> dropped).low();
        kept += (n >> (dropped - 1)).low() & 1;
        if (kept == exact_integer_limit) {
            kept >>= 1;
            ++bits;
        }
    }
    return word_of_working({exponent_bias - 1 + bits, kept << guard_bits});
}

constexpr uint128 exact_power_of_ten(int n) {
    uint128 p = 1;
    for (int i = 0; i < n; ++i) p = (p << 3) + (p << 1);
    return p;
}

// 10^(4i) for i = 0 to 9, each rounded once from the exact power at compile time: exact
// up to 10^16. 10^36 < 2^120, so every exact power fits a 128-bit integer.
inline constexpr real_word pow10_words[10] = {
    nearest_word(exact_power_of_ten(0)),  nearest_word(exact_power_of_ten(4)),
    nearest_word(exact_power_of_ten(8)),  nearest_word(exact_power_of_ten(12)),
    nearest_word(exact_power_of_ten(16)), nearest_word(exact_power_of_ten(20)),
    nearest_word(exact_power_of_ten(24)), nearest_word(exact_power_of_ten(28)),
    nearest_word(exact_power_of_ten(32)), nearest_word(exact_power_of_ten(36)),
};

// x × 10 for x ≥ 0 as x × 1.25 × 8, on the working significand. The guard bits are zero,
// so the quarter is exact, and so is the halving after a carry (the sum's low six bits
// are zero). The rounding then rounds half up, as the result is positive_sign, and fails
// beyond exponent byte 255. Zero stays zero.
// The unrounded product of a non-zero x, for the step on a working value.
constexpr working_value times_ten_unrounded(working_value x) {
    std::uint64_t working = x.working;
    working += working >> 2;
    const unsigned carry = static_cast<unsigned>(working >> 48);
    working >>= carry;
    return {x.exponent + static_cast<int>(carry) + 3, working};
}

constexpr word_result times_ten_word(real_word x) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack(positive_sign, times_ten_unrounded(working_value_of(x)));
}

// The largest power of ten of one scaling, either way: 10^38 lies within the range, and
// 10^-38 not far below its smallest value.
inline constexpr int largest_scaling = 38;

// The power 10^n by which x × 10^n scales, 0 ≤ n ≤ largest_scaling: the entry
// 10^(4⌊n/4⌋) and n mod 4 times_ten steps on it. At most 10^36 × 10 × 10, well inside
// the range: no overflow here.
constexpr real_word scaling_power(int n) {
    real_word power = pow10_words[n / 4];
    for (int steps = n % 4; steps > 0; --steps) power = times_ten_word(power).word;
    return power;
}

// Every scaling_power, formed at compile time by those same steps and kept unpacked, so
// that a scaling takes its power from one load.
inline constexpr auto scaling_powers = [] {
    struct table {
        working_value entry[largest_scaling + 1];
    } t{};
    for (int n = 0; n <= largest_scaling; ++n) t.entry[n] = working_value_of(scaling_power(n));
    return t;
}();

// The unrounded magnitude of x × 10^m for a non-zero x and m ≠ 0 within ±38, by the core
// product or quotient; one rounding for both directions, so that a conversion inlines it
// once.
[[gnu::always_inline]] inline working_value scaled_unrounded(working_value x, int m) {
    return m > 0 ? product_of(x, scaling_powers.entry[m]) : quotient_of(x, scaling_powers.entry[-m]);
}

// x × 10^m, -38 ≤ m ≤ 38: x multiplied or divided once by scaling_power(|m|) with the
// core operations; real_overflow for
// m outside that range. A result below the smallest Real6 is zero. It takes x unpacked,
// so that a conversion that has formed the working value need not pack it first, and is
// inlined on every compiler: called, it costs a conversion a fifth of its time.
[[gnu::always_inline]] inline word_result scale_pow10(chain_value x, int m) {
    if (m < -largest_scaling || m > largest_scaling) return {0, error_code::real_overflow};
    if (x.v.exponent == 0) return {0, error_code::none};
    // A product with the entry 10^0 = 1 is x itself, bit for bit.
    if (m == 0) return {packed(x), error_code::none};
    return round_and_pack(x.sign, scaled_unrounded(x.v, m));
}

[[gnu::always_inline]] inline word_result scale_pow10_word(real_word x, int m) { return scale_pow10(value_of_word(x), m); }

}  // namespace console::real_internal
