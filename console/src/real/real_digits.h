// The decimal digits of a value: the step of real_to_text that scales it into [1, 10)
// and reads off 12 digits, inline on words.
#pragma once

#include <cstdint>

#include "real/real_pow10.h"
#include "real/real_word.h"

namespace console::real_internal {

inline constexpr std::uint8_t real_digit_count = 12;

// d0.d1...d11 × 10^exponent: the leading 12 decimal digits, truncated, of the magnitude
// scaled into [1, 10); for zero, twelve zeros and exponent 0. digits[12] is 0, the
// terminator; the first digit is never '0' for a non-zero value.
struct real_digits {
    std::uint8_t digits[real_digit_count + 1];  // '0' to '9'
    std::int16_t exponent;                       // -39 to 38
};

// Out of line: real_to_text measured faster calling it than with it inlined.
[[gnu::noinline]] inline real_digits real_to_digits(Real6 value) {
    real_digits result{};
    const real_word word = word_of(value);
    if (is_zero(word)) {
        for (int i = 0; i < real_digit_count; ++i) result.digits[i] = '0';
        return result;
    }
    // 77/256 stands for log10 2. The shift rounds down, also for negative numerators
    // (arithmetic shift, as C++20 defines it), so byte 1 gives -39, the one estimate
    // beyond the table's reach; -38 leaves v in [0.1, 1) there.
    int k = ((exponent_of(word) - (exponent_bias - 1)) * 77 + 5) >> 8;
    if (k == -39) k = -38;
    // With this estimate no failure is possible: v lies between 0.1 and 10.
    real_word v = scale_pow10_word(with_sign(word, false), -k).word;
    if (exponent_of(v) < exponent_bias) {
        v = times_ten_word(v).word;
        --k;
    }
    // 1 ≤ v < 10, exponent byte 129 to 132: F = v × 2^44 exactly, since the working
    // significand's 8 guard bits are zero and at most 3 of them are shifted out.
    constexpr std::uint64_t unit = std::uint64_t{1} << 44;
    std::uint64_t fixed = working_of(v) >> (132 - exponent_of(v));
    for (int i = 0; i < real_digit_count; ++i) {
        result.digits[i] = static_cast<std::uint8_t>('0' + (fixed >> 44));
        // Below 2^44 × 10 < 2^48: exact in 64 bits.
        fixed = (fixed & (unit - 1)) * 10;
    }
    result.exponent = static_cast<std::int16_t>(k);
    return result;
}

}  // namespace console::real_internal
