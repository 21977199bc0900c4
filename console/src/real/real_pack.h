// The bits of a Real6 and the one rounding step that every arithmetic result goes
// through. Internal to the real arithmetic; shared by its sources and by the functions.
#pragma once

#include <bit>
#include <cstdint>

#include "console/real6.h"

namespace console::real_internal {

// Wide enough for the exact 80-bit product of two significands and the 81-bit dividend
// of a quotient; __extension__ because ISO C++ has no 128-bit integer.
__extension__ typedef unsigned __int128 uint128;

inline constexpr std::uint64_t implied_one = std::uint64_t{1} << 39;  // leading bit of M, not stored
inline constexpr std::uint64_t fraction_mask = implied_one - 1;
inline constexpr std::uint8_t sign_bit = 0x80;                        // in byte 5
inline constexpr Real6 zero{};

// The six bytes as one 48-bit word: bits 0 to 7 the exponent byte, 8 to 46 the fraction,
// 47 the sign. Assembled byte by byte, so the host's byte order does not matter.
constexpr std::uint64_t word_of(Real6 x) {
    std::uint64_t word = 0;
    for (int i = 5; i >= 0; --i) word = word << 8 | x.bytes[i];
    return word;
}

constexpr Real6 real_of_word(std::uint64_t word) {
    Real6 x{};
    for (auto& byte : x.bytes) {
        byte = static_cast<std::uint8_t>(word);
        word >>= 8;
    }
    return x;
}

// A non-zero Real6 taken apart: value = (-1)^negative × significand × 2^(exponent − 168).
struct unpacked {
    bool negative;
    int exponent;               // the exponent byte, 1 to 255
    std::uint64_t significand;  // M: 40 bits, the implied leading 1 included
};

constexpr unpacked unpack(Real6 x) {
    std::uint64_t word = word_of(x);
    return {(word >> 47) != 0, static_cast<int>(word & 0xFF), (word >> 8 & fraction_mask) | implied_one};
}

// exponent 1 to 255; significand 2^39 to 2^40 − 1.
constexpr Real6 pack(bool negative, int exponent, std::uint64_t significand) {
    return real_of_word(static_cast<std::uint64_t>(negative) << 47 | (significand & fraction_mask) << 8 |
                        static_cast<std::uint64_t>(exponent));
}

constexpr bool is_zero(Real6 x) { return x.bytes[0] == 0; }
constexpr bool is_negative(Real6 x) { return (x.bytes[5] & sign_bit) != 0; }

constexpr Real6 negated(Real6 x) {
    x.bytes[5] ^= sign_bit;
    return x;
}

constexpr Real6 with_sign(Real6 x, bool negative) {
    x.bytes[5] = static_cast<std::uint8_t>((x.bytes[5] & ~sign_bit) | (negative ? sign_bit : 0));
    return x;
}

// Rounding step R, then the range check, for a result formed as a 48-bit working
// significand: 40 significand bits over 8 guard bits, bit 47 set. The first guard bit
// alone decides (halves away from zero); the carry out of an all-ones significand
// renormalises to 2^39 one exponent up. Results of exponent 0 or less are zero, those of
// 256 or more overflow; an overflowing result's value is zero and of no use.
constexpr real_flagged round_and_pack(bool negative, int exponent, std::uint64_t working) {
    working += 128;
    const unsigned carry = static_cast<unsigned>(working >> 48);
    working >>= carry;
    exponent += static_cast<int>(carry);
    if (exponent <= 0) return {zero, false};
    if (exponent >= 256) return {zero, true};
    return {pack(negative, exponent, working >> 8), false};
}

}  // namespace console::real_internal
