// real_to_digits: a value as 12 truncated decimal digits and a decimal exponent, from
// one scaling into [1, 10) and the digits of a 48-bit fixed-point number.
#include "real_text/decimal_steps.h"

namespace console {

real_digits real_to_digits(Real6 value) {
    using namespace real_internal;
    real_digits result{};
    const real_word word = word_of(value);
    if (is_zero(word)) {
        for (int i = 0; i < real_digit_count; ++i) result.digits[i] = '0';
        return result;
    }
    // 77/256 stands for log10 2. The shift rounds down, also for negative numerators
    // (arithmetic shift, as C++20 defines it), so byte 1 gives -39, the one estimate
    // beyond the table's reach; -38 leaves v in [0.1, 1) there.
    int k = ((exponent_of(word) - 128) * 77 + 5) >> 8;
    if (k == -39) k = -38;
    // With this estimate no failure is possible: v lies between 0.1 and 10.
    real_word v = real_text_internal::scale_pow10_word(with_sign(word, false), -k).word;
    if (exponent_of(v) < 129) {
        v = real_text_internal::times_ten_word(v).word;
        --k;
    }
    // 1 ≤ v < 10, exponent byte 129 to 132: F = v × 2^44 exactly, since the working
    // significand's 8 guard bits are zero and at most 3 of them are shifted out.
    constexpr std::uint64_t unit = std::uint64_t{1} << 44;
    const unpacked u = unpack(v);
    std::uint64_t fixed = (u.significand << 8) >> (132 - u.exponent);
    for (int i = 0; i < real_digit_count; ++i) {
        result.digits[i] = static_cast<std::uint8_t>('0' + (fixed >> 44));
        // Below 2^44 × 10 < 2^48: exact in 64 bits.
        fixed = (fixed & (unit - 1)) * 10;
    }
    result.exponent = static_cast<std::int16_t>(k);
    return result;
}

}  // namespace console
