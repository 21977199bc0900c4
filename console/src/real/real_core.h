// The exact integer cores of the arithmetic on words, inline so that the square root and
// the sine, which chain dozens of them, pay no call and no conversion per step. The
// exported core forms are these.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "real/real_pack.h"

namespace console::real_internal {

// big + small of like signs, unrounded: big.exponent ≥ small.exponent and less than 41
// apart. The smaller operand loses whatever it shifts out of the 48-bit field (no sticky
// bit); the carry out of the sum moves it one exponent up and loses its lowest bit.
constexpr working_value like_sign_sum(working_value big, working_value small) {
    const std::uint64_t working = big.working + (small.working >> (big.exponent - small.exponent));
    const unsigned carry = static_cast<unsigned>(working >> 48);
    return {big.exponent + static_cast<int>(carry), working >> carry};
}

inline flagged_word add_words(real_word x, real_word y) {
    if (is_zero(y)) return {x, false};
    if (is_zero(x)) return {y, false};
    // Taken apart no further than their working forms: each step fewer on the way. The
    // branches here are cheaper than arithmetic choices even for varied operands, and in
    // the chains of the functions they are all but always predicted.
    real_word big = x, small = y;
    if (exponent_of(y) > exponent_of(x)) std::swap(big, small);
    const int d = exponent_of(big) - exponent_of(small);
    if (d >= 41) return {big, false};

    if (((x ^ y) & sign_mask) == 0) {
        const working_value sum = like_sign_sum(working_value_of(big), working_value_of(small));
        return round_and_pack(is_negative(big), sum.exponent, sum.working);
    }
    // The smaller operand loses whatever it shifts out of the 48-bit field: no sticky bit.
    const std::uint64_t big_w = working_of(big);
    const std::uint64_t small_w = working_of(small) >> d;
    int exponent = exponent_of(big);
    const bool small_wins = small_w >= big_w;
    const std::uint64_t working = small_wins ? small_w - big_w : big_w - small_w;
    if (working == 0) return {0, false};
    const int shift = std::countl_zero(working) - 16;
    exponent -= shift;
    if (exponent <= 0) return {0, false};
    return round_and_pack(is_negative(small_wins ? small : big), exponent, working << shift);
}

inline flagged_word sub_words(real_word x, real_word y) { return add_words(x, negated(y)); }

inline flagged_word mul_words(real_word x, real_word y) {
    if (is_zero(x) || is_zero(y)) return {0, false};
    const unpacked a = unpack(x), b = unpack(y);
    // 40 × 40 bits: the exact product has 79 or 80 bits; its leading 48 are the working significand.
    const uint128 product = static_cast<uint128>(a.significand) * b.significand;
    const unsigned top = static_cast<unsigned>(product >> 79);
    const int exponent = a.exponent + b.exponent - 129 + static_cast<int>(top);
    // In two shifts, the wide one by a constant: a variable shift of 128 bits costs a branch.
    const auto working = static_cast<std::uint64_t>(product >> 31) >> top;
    return round_and_pack(a.negative != b.negative, exponent, working);
}

// The magnitude of x / y, unrounded.
inline working_value quotient_of(working_value x, working_value y) {
    const std::uint64_t mx = x.working >> 8, my = y.working >> 8;
    // Q = (Mx × 2^41) div My has 42 bits when Mx ≥ My, else 41; only its leading 41 bits
    // (40 and the rounding bit) count, so the working significand is Q moved up to 48 bits.
    const unsigned wide = mx >= my ? 1u : 0u;
    const std::uint64_t quotient = narrow_quotient(static_cast<uint128>(mx) << 41, my);
    return {x.exponent - y.exponent + 128 + static_cast<int>(wide), quotient << (7 - wide)};
}

// y must not be zero.
inline flagged_word div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, false};
    const working_value q = quotient_of(working_value_of(x), working_value_of(y));
    return round_and_pack(is_negative(x ^ y), q.exponent, q.working);
}

// Magnitude key: exponent byte over fraction, so that integer order is numeric order;
// every operand with exponent byte 0 has key 0.
constexpr std::uint64_t magnitude_key(real_word x) {
    return is_zero(x) ? 0 : (x & exponent_mask) << 39 | (x >> 8 & fraction_mask);
}

// The sign bit decides first, even for an operand whose exponent byte is 0: a negative
// key k orders as −k − 1, below every non-negative one, with no branch to mispredict.
constexpr std::int64_t order_key(real_word x) {
    const auto key = static_cast<std::int64_t>(magnitude_key(x));
    return is_negative(x) ? ~key : key;
}

constexpr real_order compare_words(real_word x, real_word y) {
    const std::int64_t kx = order_key(x), ky = order_key(y);
    return kx < ky ? real_order::less : kx == ky ? real_order::equal : real_order::greater;
}

constexpr real_word integer_part(real_word x) {
    const int exponent = exponent_of(x);
    if (exponent >= 168) return x;
    if (exponent <= 128) return 0;
    const std::uint64_t fraction_bits = (std::uint64_t{1} << (168 - exponent)) - 1;
    return x & ~(fraction_bits << 8);
}

inline real_word fraction_part(real_word x) { return sub_words(x, integer_part(x)).word; }

}  // namespace console::real_internal
