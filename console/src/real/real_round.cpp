// real_trunc_core and real_round_core: the integer part of |x| (plus its half bit when
// rounding), then the sign, with invalid_operation wherever the result leaves 32-bit
// signed arithmetic.
#include "real/real_word.h"

namespace console {

namespace {

using namespace real_internal;

real_integer_result to_integer(Real6 x, bool round_half_away) {
    constexpr real_integer_result out_of_range{0, error_code::invalid_operation};
    const real_word word = word_of(x);
    if (is_zero(word)) return {0, error_code::none};
    const int e = exponent_of(word);
    if (e > 160) return out_of_range;  // |x| ≥ 2^32
    // The significand M = |x| × 2^(168 − e): the bit of weight 2^0 is bit 168 − e of M,
    // the bit of weight 1/2 the one below it.
    const std::uint64_t significand = working_of(word) >> guard_bits;
    std::uint64_t magnitude = e > 128 ? significand >> (168 - e) : 0;
    if (round_half_away && e >= 128) magnitude += significand >> (167 - e) & 1;
    const bool negative = is_negative(word);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) return out_of_range;
    const auto value = static_cast<std::int64_t>(magnitude);
    return {static_cast<std::int32_t>(negative ? -value : value), error_code::none};
}

}  // namespace

real_integer_result real_trunc_core(Real6 x) { return to_integer(x, false); }
real_integer_result real_round_core(Real6 x) { return to_integer(x, true); }

}  // namespace console
