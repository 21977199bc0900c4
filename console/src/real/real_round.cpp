// real_trunc and real_round: the integer part of |x| (plus its half bit when rounding),
// then the sign, with error 207 wherever the result leaves 32-bit signed arithmetic.
#include "real/real_checked.h"
#include "real/real_pack.h"

namespace console {

namespace {

real_integer_outcome to_integer(Real6 x, bool round_half_away) {
    constexpr real_integer_outcome out_of_range{0, real_error_invalid};
    const real_internal::real_word word = real_internal::word_of(x);
    if (real_internal::is_zero(word)) return {0, 0};
    const real_internal::unpacked parts = real_internal::unpack(word);
    const int e = parts.exponent;
    if (e > 160) return out_of_range;  // |x| ≥ 2^32
    // The bit of weight 2^0 is bit 168 − e of M, the bit of weight 1/2 the one below it.
    std::uint64_t magnitude = e > 128 ? parts.significand >> (168 - e) : 0;
    if (round_half_away && e >= 128) magnitude += parts.significand >> (167 - e) & 1;
    const std::uint64_t limit = parts.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) return out_of_range;
    const auto value = static_cast<std::int64_t>(magnitude);
    return {static_cast<std::int32_t>(parts.negative ? -value : value), 0};
}

}  // namespace

real_integer_outcome real_trunc_outcome(Real6 x) { return to_integer(x, false); }
real_integer_outcome real_round_outcome(Real6 x) { return to_integer(x, true); }

std::int32_t real_trunc(Real6 x, call_site where) {
    return real_internal::value_or_run_error(real_trunc_outcome(x), where);
}

std::int32_t real_round(Real6 x, call_site where) {
    return real_internal::value_or_run_error(real_round_outcome(x), where);
}

}  // namespace console
