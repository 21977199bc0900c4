// real_trunc_core and real_round_core: the integer part of |x| (plus its half bit when
// rounding), then the sign, with invalid_operation wherever the result leaves 32-bit
// signed arithmetic.
#include "real/real_word.h"

namespace console {

namespace real_internal {

namespace {

// The magnitudes of the 32-bit signed range, -2^31 to 2^31 − 1, on each side of zero.
inline constexpr std::uint64_t largest_negative_magnitude = std::uint64_t{1} << 31;
inline constexpr std::uint64_t largest_positive_magnitude = largest_negative_magnitude - 1;
// The exponent byte of 2^32: no value from there on fits.
inline constexpr int exponent_of_two_32 = exponent_bias + 32;

real_integer_result to_integer(Real6 x, bool round_half_away) {
    constexpr real_integer_result out_of_range{0, error_code::invalid_operation};
    const real_word word = word_of(x);
    if (is_zero(word)) return {0, error_code::none};
    const int e = exponent_of(word);
    if (e >= exponent_of_two_32) return out_of_range;
    // The significand M = |x| × 2^(integral_exponent − e): the bit of weight 2^0 is bit
    // integral_exponent − e of M, the bit of weight 1/2 the one below it.
    const std::uint64_t significand = working_of(word) >> guard_bits;
    std::uint64_t magnitude = e >= exponent_bias ? significand >> (integral_exponent - e) : 0;
    if (round_half_away && e >= exponent_bias - 1) magnitude += significand >> (integral_exponent - 1 - e) & 1;
    const bool negative = is_negative(word);
    if (magnitude > (negative ? largest_negative_magnitude : largest_positive_magnitude)) return out_of_range;
    const auto value = static_cast<std::int64_t>(magnitude);
    return {static_cast<std::int32_t>(negative ? -value : value), error_code::none};
}

}  // namespace

}  // namespace real_internal

real_integer_result real_trunc_core(Real6 x) { return real_internal::to_integer(x, false); }
real_integer_result real_round_core(Real6 x) { return real_internal::to_integer(x, true); }

}  // namespace console
