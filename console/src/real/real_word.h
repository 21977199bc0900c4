// The bits of a Real6 inside the real leaf: the packed word, the one unpacked working
// form every algorithm computes on, and the one rounding step with its range check that
// every arithmetic result goes through on its way back to a word.
//
// A Real6 is its word (real6.h): bits 0 to 7 the exponent byte, 8 to 46 the fraction, 47
// the sign.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "console/errors.h"
#include "console/real6.h"
#include "real/real_uint128.h"

// The division and the square root start from the processor's double arithmetic and
// make it exact by integers; a compiler allowed to trade a division for a product with
// a reciprocal would give wrong reals without a word.
#if defined(__FAST_MATH__)
#error "the real arithmetic needs exact double division and root: build it without -ffast-math"
#endif

namespace console::real_internal {

using real_word = std::uint64_t;

inline constexpr std::uint64_t implied_one = std::uint64_t{1} << 39;  // leading bit of the significand, not stored
inline constexpr std::uint64_t fraction_mask = implied_one - 1;
inline constexpr real_word sign_mask = real_word{1} << 47;
inline constexpr real_word exponent_mask = 0xFF;
inline constexpr int guard_bits = 8;

// A non-zero value is 1.fraction × 2^(exponent byte − exponent_bias): the byte 129 is 1.
inline constexpr int exponent_bias = 129;
inline constexpr int significand_bits = 40;
// Every integer below 2^40 is exact, and every value of this exponent byte or above (2^39
// and up) is an integer: its last significand bit weighs 2^0.
inline constexpr std::uint64_t exact_integer_limit = std::uint64_t{1} << significand_bits;
inline constexpr int integral_exponent = exponent_bias + significand_bits - 1;

constexpr real_word word_of(Real6 x) { return x.word; }
constexpr Real6 real_of_word(real_word word) { return Real6{word}; }

// The word of a constant given in storage order.
constexpr real_word word_of_bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                  std::uint8_t b4, std::uint8_t b5) {
    return real_from_bytes({b0, b1, b2, b3, b4, b5}).word;
}

constexpr int exponent_of(real_word x) { return static_cast<int>(x & exponent_mask); }
constexpr bool is_zero(real_word x) { return (x & exponent_mask) == 0; }
constexpr bool is_negative(real_word x) { return (x & sign_mask) != 0; }
constexpr real_word negated(real_word x) { return x ^ sign_mask; }

// The magnitude of a value taken apart: magnitude = working × 2^(exponent − 176). The
// working significand has 48 bits, the leading 1 at bit 47 over 40 significand bits and
// 8 guard bits. The exponent may stand outside 1..255 between steps; round_and_pack
// judges the range. The sign travels beside it, as it stands in a word (chain_value).
struct working_value {
    int exponent;
    std::uint64_t working;
};

// The working form of a non-zero word, taken from the word in place: the fraction already
// stands at bits 8 to 46, the implied 1 goes to 47, the guard bits are zero.
constexpr std::uint64_t working_of(real_word x) { return (x & fraction_mask << guard_bits) | implied_one << guard_bits; }
// Its significand 1.fraction, in [2^39, 2^40): the sign bit set stands for the implied 1
// (the upper 16 bits are zero).
constexpr std::uint64_t significand_of(real_word x) { return (x | sign_mask) >> guard_bits; }
constexpr working_value working_value_of(real_word x) { return {exponent_of(x), working_of(x)}; }

// A rounded working value in range (guard bits zero, exponent 1 to 255) as a
// non-negative word.
constexpr real_word word_of_working(working_value v) {
    return (v.working & fraction_mask << guard_bits) | static_cast<std::uint32_t>(v.exponent);
}

// A leaf result on words: the value is of no use unless error is none.
struct word_result {
    real_word word;
    error_code error;
};

// A value with its sign beside it, unpacked: the sign as it stands in a word (0 or
// sign_mask, so that it passes between the two forms untouched), and the working form,
// exponent 1 to 255 with the guard bits zero once rounded, or zero_value for zero. The
// chains of the functions carry their values from step to step in this form without
// packing, and the addition forms its unrounded sums in it.
struct chain_value {
    real_word sign;
    working_value v;
};

inline constexpr real_word positive_sign = 0;
inline constexpr real_word negative_sign = sign_mask;

inline constexpr chain_value zero_value{positive_sign, {0, 0}};

constexpr chain_value value_of_word(real_word x) { return {x & sign_mask, working_value_of(x)}; }

// A rounded value in range, or zero_value (which packs to the word 0, never negative).
constexpr real_word packed(chain_value s) { return s.sign | word_of_working(s.v); }

constexpr real_word word_of_value(chain_value s) {
    if (s.v.exponent == 0) return 0;
    return packed(s);
}

// An integer 0 ≤ n < exact_integer_limit as a word, exact: its bits below its leading 1
// are the fraction, and its width the exponent. They are moved to the top of n's own type
// first, so that a 32-bit integer takes one variable shift of 32 bits and one fixed
// shift, which a 32-bit processor does best.
template <class Unsigned>
constexpr real_word word_of_integer(Unsigned n) {
    static_assert(std::is_same_v<Unsigned, std::uint32_t> || std::is_same_v<Unsigned, std::uint64_t>);
    if (n == 0) return 0;
    constexpr int digits = std::numeric_limits<Unsigned>::digits;
    const int leading = std::countl_zero(n);
    // The leading 1 shifted out in two steps: one shift by the type's width is undefined.
    const real_word fraction = static_cast<Unsigned>(static_cast<Unsigned>(n << leading) << 1);
    // The fraction's top bit goes to bit 46; below 2^40, a 64-bit integer has nothing under bit 25.
    const real_word placed = digits == 32 ? fraction << 15 : fraction >> 17;
    return placed | static_cast<real_word>(exponent_bias - 1 + digits - leading);
}

// The same, unpacked: the leading 1 of weight 2^(width − 1) at bit 47 of the working form.
constexpr chain_value value_of_integer(std::uint64_t n) {
    if (n == 0) return zero_value;
    const int width = static_cast<int>(std::bit_width(n));
    return {positive_sign, {exponent_bias - 1 + width, n << (48 - width)}};
}

// Rounding to 40 bits: the first guard bit alone decides (halves away from zero, as the
// sign is applied afterwards); the carry out of an all-ones significand renormalises to
// 2^39 one exponent up. The guard bits of the result are zero.
// The carry is rare (only a significand of 40 ones rounded up), so it is a branch rather
// than a shift by a computed amount on every rounding's way.
constexpr working_value rounded(working_value v) {
    const std::uint64_t working = v.working + (std::uint64_t{1} << (guard_bits - 1));
    if (working >> 48 != 0) [[unlikely]] return {v.exponent + 1, working >> 1 & ~std::uint64_t{0xFF}};
    return {v.exponent, working & ~std::uint64_t{0xFF}};
}

struct rounded_result {
    chain_value value;
    error_code error;
};

// The one rounding of every sum, product and quotient, then the range check: results of
// exponent 0 or less are zero, those of 256 or more overflow (and are zero as well, for
// the chains, which have no use for the error).
constexpr rounded_result rounded_at_the_edges(real_word sign, working_value v) {
    const working_value r = rounded(v);
    if (r.exponent <= 0) return {zero_value, error_code::none};
    if (r.exponent >= 256) return {zero_value, error_code::real_overflow};
    return {{sign, r}, error_code::none};
}

// The same. Nearly every result is in range before rounding and keeps its exponent
// through it: two tests on its way, on the exponent as it stands, and the rest out of its
// way.
constexpr rounded_result rounded_in_range(real_word sign, working_value v) {
    const working_value r = rounded(v);
    if (r.exponent != v.exponent || static_cast<unsigned>(v.exponent - 1) >= 255) [[unlikely]] return rounded_at_the_edges(sign, v);
    return {{sign, r}, error_code::none};
}

// The same, packed into a word.
constexpr word_result round_and_pack(real_word sign, working_value v) {
    const rounded_result r = rounded_in_range(sign, v);
    return {packed(r.value), r.error};
}

// A sign is a word's sign bit, never a bool (which would land in the exponent byte).
rounded_result rounded_in_range(bool, working_value) = delete;
word_result round_and_pack(bool, working_value) = delete;

// The exported result record.
constexpr real_result result_of(word_result r) { return {real_of_word(r.word), r.error}; }

}  // namespace console::real_internal

