// real_to_digits: a value as 12 truncated decimal digits and a decimal exponent, from
// one scaling into [1, 10) and the digits of a 48-bit fixed-point number.
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console {

real_digits real_to_digits(Real6 value) {
    real_digits result{};
    std::uint8_t exponent = detail::exponent_byte(value);
    if (exponent == 0) {
        for (int i = 0; i < real_digit_count; ++i) result.digits[i] = '0';
        return result;
    }
    // 77/256 stands for log10 2. The shift rounds down, also for negative numerators
    // (arithmetic shift, as C++20 defines it), so byte 1 gives -39, the one estimate
    // beyond the table's reach; -38 leaves v in [0.1, 1) there.
    int k = ((exponent - 128) * 77 + 5) >> 8;
    if (k == -39) k = -38;
    // With this estimate no failure is possible: v lies between 0.1 and 10.
    Real6 v = scale_pow10(detail::magnitude(value), static_cast<std::int16_t>(-k)).value;
    if (detail::exponent_byte(v) < 129) {
        v = times_ten(v).value;
        --k;
    }
    // 1 ≤ v < 10, exponent byte 129 to 132: F = v × 2^44 exactly, since the working
    // significand's 8 guard bits are zero and at most 3 of them are shifted out.
    constexpr std::uint64_t unit = std::uint64_t{1} << 44;
    std::uint64_t fixed = (detail::significand(v) << 8) >> (132 - detail::exponent_byte(v));
    for (int i = 0; i < real_digit_count; ++i) {
        result.digits[i] = static_cast<std::uint8_t>('0' + (fixed >> 44));
        // Below 2^44 × 10 < 2^48: exact in 64 bits.
        fixed = (fixed & (unit - 1)) * 10;
    }
    result.exponent = static_cast<std::int16_t>(k);
    return result;
}

}  // namespace console
