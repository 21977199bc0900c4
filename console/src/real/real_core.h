// The exact integer cores of the arithmetic, inline so that the square root and the sine,
// which chain dozens of them, pay no call per step. The exported core forms are these.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "real/real_pack.h"

namespace console::real_internal {

inline real_flagged add_core(Real6 x, Real6 y) {
    if (is_zero(y)) return {x, false};
    if (is_zero(x)) return {y, false};
    unpacked big = unpack(x), small = unpack(y);
    Real6 big_real = x;
    if (small.exponent > big.exponent) {
        std::swap(big, small);
        big_real = y;
    }
    const int d = big.exponent - small.exponent;
    if (d >= 41) return {big_real, false};

    // The smaller operand loses whatever it shifts out of the 48-bit field: no sticky bit.
    const std::uint64_t big_w = big.significand << 8;
    const std::uint64_t small_w = (small.significand << 8) >> d;
    int exponent = big.exponent;
    if (big.negative == small.negative) {
        std::uint64_t working = big_w + small_w;
        const unsigned carry = static_cast<unsigned>(working >> 48);
        working >>= carry;
        exponent += static_cast<int>(carry);
        return round_and_pack(big.negative, exponent, working);
    }
    const bool small_wins = small_w >= big_w;
    const std::uint64_t working = small_wins ? small_w - big_w : big_w - small_w;
    if (working == 0) return {zero, false};
    const int shift = std::countl_zero(working) - 16;
    exponent -= shift;
    if (exponent <= 0) return {zero, false};
    return round_and_pack(small_wins ? small.negative : big.negative, exponent, working << shift);
}

inline real_flagged sub_core(Real6 x, Real6 y) { return add_core(x, negated(y)); }

inline real_flagged mul_core(Real6 x, Real6 y) {
    if (is_zero(x) || is_zero(y)) return {zero, false};
    const unpacked a = unpack(x), b = unpack(y);
    // 40 × 40 bits: the exact product has 79 or 80 bits; its leading 48 are the working significand.
    const uint128 product = static_cast<uint128>(a.significand) * b.significand;
    const unsigned top = static_cast<unsigned>(product >> 79);
    const int exponent = a.exponent + b.exponent - 129 + static_cast<int>(top);
    const auto working = static_cast<std::uint64_t>(product >> (31 + top));
    return round_and_pack(a.negative != b.negative, exponent, working);
}

// y must not be zero.
inline real_flagged div_core(Real6 x, Real6 y) {
    if (is_zero(x)) return {zero, false};
    const unpacked a = unpack(x), b = unpack(y);
    // Q = (Mx × 2^41) div My has 42 bits when Mx ≥ My, else 41; only its leading 41 bits
    // (40 and the rounding bit) count, so the working significand is Q moved up to 48 bits.
    const unsigned wide = a.significand >= b.significand ? 1u : 0u;
    const auto quotient =
        static_cast<std::uint64_t>((static_cast<uint128>(a.significand) << 41) / b.significand);
    const int exponent = a.exponent - b.exponent + 128 + static_cast<int>(wide);
    return round_and_pack(a.negative != b.negative, exponent, quotient << (7 - wide));
}

// Magnitude key: exponent byte over fraction, so that integer order is numeric order;
// every operand with exponent byte 0 has key 0.
constexpr std::uint64_t magnitude_key(Real6 x) {
    const std::uint64_t word = word_of(x);
    return is_zero(x) ? 0 : (word & 0xFF) << 39 | (word >> 8 & fraction_mask);
}

// The sign bit decides first, even for an operand whose exponent byte is 0.
constexpr real_order compare(Real6 x, Real6 y) {
    const bool x_negative = is_negative(x), y_negative = is_negative(y);
    if (x_negative != y_negative) return x_negative ? real_order::less : real_order::greater;
    std::uint64_t kx = magnitude_key(x), ky = magnitude_key(y);
    if (x_negative) std::swap(kx, ky);
    return kx < ky ? real_order::less : kx == ky ? real_order::equal : real_order::greater;
}

constexpr Real6 integer_part(Real6 x) {
    const int exponent = x.bytes[0];
    if (exponent >= 168) return x;
    if (exponent <= 128) return zero;
    const std::uint64_t fraction_bits = (std::uint64_t{1} << (168 - exponent)) - 1;
    return real_of_word(word_of(x) & ~(fraction_bits << 8));
}

inline Real6 fraction_part(Real6 x) { return sub_core(x, integer_part(x)).value; }

}  // namespace console::real_internal
