// The fields of a Real6 as the conversions take it apart and put it together: exponent
// byte, sign bit and the 40-bit significand with its leading 1 made explicit.
#pragma once

#include <cstdint>

#include "console/real6.h"

namespace console::detail {

inline constexpr std::uint64_t significand_top = std::uint64_t{1} << 39;

constexpr std::uint8_t exponent_byte(Real6 x) { return x.bytes[0]; }

constexpr bool sign_bit(Real6 x) { return (x.bytes[5] & 0x80) != 0; }

// 2^39 + f: meaningful only when the exponent byte is not 0.
constexpr std::uint64_t significand(Real6 x) {
    std::uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) fraction = fraction << 8 | x.bytes[i];
    return significand_top | (fraction & (significand_top - 1));
}

// significand must lie in [2^39, 2^40); its leading 1 is not stored.
constexpr Real6 make_real(bool negative, std::uint8_t exponent, std::uint64_t significand) {
    Real6 r{};
    r.bytes[0] = exponent;
    for (int i = 1; i <= 5; ++i) {
        r.bytes[i] = static_cast<std::uint8_t>(significand);
        significand >>= 8;
    }
    r.bytes[5] = static_cast<std::uint8_t>((r.bytes[5] & 0x7F) | (negative ? 0x80 : 0));
    return r;
}

constexpr Real6 magnitude(Real6 x) {
    x.bytes[5] &= 0x7F;
    return x;
}

// An integer below 2^40 as the Real6 equal to it.
constexpr Real6 real_from_small_integer(std::uint64_t n) {
    if (n == 0) return Real6{};
    int bits = 64 - __builtin_clzll(n);
    return make_real(false, static_cast<std::uint8_t>(128 + bits), n << (40 - bits));
}

}  // namespace console::detail
