// pow10_table: 10^0, 10^4, ..., 10^36, each rounded once from the exact power at compile
// time. 10^36 < 2^120, so every exact power fits a 128-bit integer.
#include <bit>

#include "console/real_text.h"
#include "real/real_pack.h"

namespace console {

namespace {

using real_internal::uint128;

constexpr uint128 exact_power_of_ten(int n) {
    uint128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The Real6 nearest to a positive integer below 2^128. No power 10^(4i) lies halfway
// between two Real6 values: 10^(4i) = 5^(4i) × 2^(4i), and no 5^(4i) has exactly 41 bits
// (5^16 has 38, 5^20 has 47), so the bits below the rounding bit are never all zero
// when it is set.
constexpr Real6 nearest_real(uint128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    int bits = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(n));
    if (bits <= 40) return real_internal::pack(false, 128 + bits, static_cast<std::uint64_t>(n << (40 - bits)));
    const int dropped = bits - 40;
    auto kept = static_cast<std::uint64_t>(n >> dropped);
    kept += static_cast<std::uint64_t>(n >> (dropped - 1)) & 1;
    if (kept == std::uint64_t{1} << 40) {
        kept >>= 1;
        ++bits;
    }
    return real_internal::pack(false, 128 + bits, kept);
}

}  // namespace

constexpr Real6 pow10_table[10] = {
    nearest_real(exact_power_of_ten(0)),  nearest_real(exact_power_of_ten(4)),
    nearest_real(exact_power_of_ten(8)),  nearest_real(exact_power_of_ten(12)),
    nearest_real(exact_power_of_ten(16)), nearest_real(exact_power_of_ten(20)),
    nearest_real(exact_power_of_ten(24)), nearest_real(exact_power_of_ten(28)),
    nearest_real(exact_power_of_ten(32)), nearest_real(exact_power_of_ten(36)),
};

}  // namespace console
