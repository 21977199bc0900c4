// The decimal digits of a value: the step of real_to_text that scales it into [1, 10)
// and reads off 12 digits as one integer, and the writing of digits two at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "real/real_pow10.h"
#include "real/real_word.h"

namespace console::real_internal {

inline constexpr std::uint8_t real_digit_count = 12;

// d0.d1...d11 × 10^exponent: the leading 12 decimal digits, truncated, of the magnitude
// scaled into [1, 10), as the integer d0d1...d11 (10^11 to 10^12 − 1); for zero, 0 and
// exponent 0.
struct decimal_digits {
    std::uint64_t digits;
    std::int16_t exponent;  // -39 to 38
};

inline decimal_digits leading_digits(Real6 value) {
    const real_word word = word_of(value);
    if (is_zero(word)) return {0, 0};
    // 77/256 stands for log10 2. The shift rounds down, also for negative numerators
    // (arithmetic shift, as C++20 defines it), so byte 1 gives -39, the one estimate
    // beyond the table's reach; -38 leaves v in [0.1, 1) there.
    int k = ((exponent_of(word) - (exponent_bias - 1)) * 77 + 5) >> 8;
    if (k == -39) k = -38;
    // With this estimate no failure is possible: v lies between 0.1 and 10, so the
    // scaling and times ten, rounded, need no range check (scale_pow10_word and
    // times_ten_word, unpacked).
    working_value v = working_value_of(word);
    if (k != 0) v = rounded(scaled_unrounded(v, -k));
    if (v.exponent < exponent_bias) {
        v = rounded(times_ten_unrounded(v));
        --k;
    }
    // 1 ≤ v < 10, exponent byte 129 to 132: F = v × 2^44 exactly, since the working
    // significand's 8 guard bits are zero and at most 3 of them are shifted out. The
    // digits are ⌊F × 10^11 / 2^44⌋ = ⌊F × 5^11 / 2^33⌋: with F = h × 2^33 + l, that is
    // h × 5^11 + ⌊l × 5^11 / 2^33⌋, each product within 64 bits (below 2^41 and 2^59).
    constexpr std::uint64_t five_to_the_eleven = 48'828'125;
    const std::uint64_t fixed = v.working >> (132 - v.exponent);
    const std::uint64_t digits =
        (fixed >> 33) * five_to_the_eleven + (((fixed & ((std::uint64_t{1} << 33) - 1)) * five_to_the_eleven) >> 33);
    return {digits, static_cast<std::int16_t>(k)};
}

// "00" to "99", each number's two digits side by side.
inline constexpr auto digit_pairs = [] {
    struct table {
        std::uint8_t of[200];
    } t{};
    for (int n = 0; n < 100; ++n) {
        t.of[2 * n] = static_cast<std::uint8_t>('0' + n / 10);
        t.of[2 * n + 1] = static_cast<std::uint8_t>('0' + n % 10);
    }
    return t;
}();

// The two digits of 0 ≤ n < 100 at out.
inline void put_pair(std::uint8_t* out, std::uint64_t n) { std::memcpy(out, &digit_pairs.of[2 * n], 2); }

// The 6 digits of 0 ≤ n < 10^6, leading zeros included, two at a time: n × ⌈2^40 / 10^4⌉
// holds n / 10^4 in its bits from 40 up and the rest as a binary fraction below them,
// which 100 times gives the next two digits above bit 40 again. The excess of the rounded
// factor, below n / 2^40 < 2^-20 of a unit, grows to below 10^4 × 2^-20 < 1/100 of a unit
// of the last pair, whose exact value is an integer: no pair reads one too high.
inline void put_six_digits(std::uint8_t* out, std::uint64_t n) {
    constexpr std::uint64_t fraction = (std::uint64_t{1} << 40) - 1;
    constexpr std::uint64_t scale = ((std::uint64_t{1} << 40) + 9'999) / 10'000;
    std::uint64_t y = n * scale;
    put_pair(out, y >> 40);
    y = (y & fraction) * 100;
    put_pair(out + 2, y >> 40);
    y = (y & fraction) * 100;
    put_pair(out + 4, y >> 40);
}

// The 12 digits of 0 ≤ n < 10^12, leading zeros included.
inline void put_twelve_digits(std::uint8_t* out, std::uint64_t n) {
    const std::uint64_t high = n / 1'000'000;
    put_six_digits(out, high);
    put_six_digits(out + 6, n - high * 1'000'000);
}

// The leading digits as characters, for the tests.
struct real_digits {
    std::uint8_t digits[real_digit_count + 1];  // '0' to '9', then the terminator 0
    std::int16_t exponent;
};

inline real_digits real_to_digits(Real6 value) {
    const decimal_digits d = leading_digits(value);
    real_digits result{};
    put_twelve_digits(result.digits, d.digits);
    result.exponent = d.exponent;
    return result;
}

}  // namespace console::real_internal
