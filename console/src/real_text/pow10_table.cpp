// pow10_table: 10^0, 10^4, ..., 10^36, each rounded once from the exact power at compile
// time. 10^36 < 2^120, so every exact power fits a 128-bit integer.
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console {

namespace {

__extension__ typedef unsigned __int128 wide;  // -Wpedantic knows no 128-bit type

constexpr wide exact_power_of_ten(int n) {
    wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

constexpr int bit_length(wide n) {
    int bits = 0;
    for (; n != 0; n >>= 1) ++bits;
    return bits;
}

// The Real6 nearest to a positive integer below 2^128. No power 10^(4i) lies halfway
// between two Real6 values: 10^(4i) = 5^(4i) × 2^(4i), and no 5^(4i) has exactly 41 bits
// (5^16 has 38, 5^20 has 47), so the bits below the rounding bit are never all zero
// when it is set.
constexpr Real6 nearest_real(wide n) {
    int bits = bit_length(n);
    if (bits <= 40) return detail::make_real(false, static_cast<std::uint8_t>(128 + bits),
                                             static_cast<std::uint64_t>(n << (40 - bits)));
    int dropped = bits - 40;
    auto kept = static_cast<std::uint64_t>(n >> dropped);
    kept += static_cast<std::uint64_t>(n >> (dropped - 1)) & 1;
    if (kept == std::uint64_t{1} << 40) {
        kept >>= 1;
        ++bits;
    }
    return detail::make_real(false, static_cast<std::uint8_t>(128 + bits), kept);
}

}  // namespace

constexpr Real6 pow10_table[10] = {
    nearest_real(exact_power_of_ten(0)),  nearest_real(exact_power_of_ten(4)),
    nearest_real(exact_power_of_ten(8)),  nearest_real(exact_power_of_ten(12)),
    nearest_real(exact_power_of_ten(16)), nearest_real(exact_power_of_ten(20)),
    nearest_real(exact_power_of_ten(24)), nearest_real(exact_power_of_ten(28)),
    nearest_real(exact_power_of_ten(32)), nearest_real(exact_power_of_ten(36)),
};

static_assert(pow10_table[0] == detail::real_from_small_integer(1));
static_assert(pow10_table[4] == detail::make_real(false, 128 + 54, 10000000000000000ull >> 14));

}  // namespace console
