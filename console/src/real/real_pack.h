// The bits of a Real6 and the one rounding step that every arithmetic result goes
// through. Internal to the real arithmetic; shared by its sources and by the functions.
//
// Inside, a Real6 is handled as one 48-bit word in a register: bits 0 to 7 the exponent
// byte, 8 to 46 the fraction, 47 the sign. The byte array is touched only on the way in
// and out, since the compiler turns byte-wise work on it into memory round trips.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "console/real6.h"

namespace console::real_internal {

// Wide enough for the exact 80-bit product of two significands and the 81-bit dividend
// of a quotient; __extension__ because ISO C++ has no 128-bit integer.
__extension__ typedef unsigned __int128 uint128;

using real_word = std::uint64_t;

// dividend / divisor for a quotient known to fit 64 bits (dividend >> 64 below divisor).
// On x86-64 that is one divide instruction; the general 128-bit division routine costs
// about half as much again per quotient.
inline std::uint64_t narrow_quotient(uint128 dividend, std::uint64_t divisor) {
#if defined(__x86_64__)
    std::uint64_t quotient, remainder;
    asm("divq %4"
        : "=a"(quotient), "=d"(remainder)
        : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)), "rm"(divisor));
    return quotient;
#else
    return static_cast<std::uint64_t>(dividend / divisor);
#endif
}

inline constexpr std::uint64_t implied_one = std::uint64_t{1} << 39;  // leading bit of M, not stored
inline constexpr std::uint64_t fraction_mask = implied_one - 1;
inline constexpr real_word sign_mask = real_word{1} << 47;
inline constexpr real_word exponent_mask = 0xFF;
inline constexpr Real6 zero{};

// Byte-wise work on the array makes the compiler build values in memory and load them
// back whole, a stall on every operation; on a little-endian host the word is the bytes
// as they lie, so it passes in and out of the register the Real6 travels in.
inline constexpr bool bytes_are_word = std::endian::native == std::endian::little && sizeof(Real6) == sizeof(real_word);

constexpr real_word word_of(Real6 x) {
    if (bytes_are_word && !std::is_constant_evaluated()) {
        real_word word = 0;
        std::memcpy(&word, x.bytes, sizeof x.bytes);
        return word;
    }
    const auto at = [&](int i, int shift) { return real_word{x.bytes[i]} << shift; };
    return at(0, 0) | at(1, 8) | at(2, 16) | at(3, 24) | at(4, 32) | at(5, 40);
}

constexpr Real6 real_of_word(real_word word) {
    if constexpr (bytes_are_word) {
        return std::bit_cast<Real6>(word & 0xFFFF'FFFF'FFFF);
    } else {
        const auto at = [&](int shift) { return static_cast<std::uint8_t>(word >> shift); };
        return {{at(0), at(8), at(16), at(24), at(32), at(40)}};
    }
}

constexpr int exponent_of(real_word x) { return static_cast<int>(x & exponent_mask); }
constexpr bool is_zero(real_word x) { return (x & exponent_mask) == 0; }
constexpr bool is_negative(real_word x) { return (x & sign_mask) != 0; }
constexpr real_word negated(real_word x) { return x ^ sign_mask; }
constexpr real_word with_sign(real_word x, bool negative) { return (x & ~sign_mask) | (negative ? sign_mask : 0); }

// A non-zero Real6 taken apart: value = (-1)^negative × significand × 2^(exponent − 168).
struct unpacked {
    bool negative;
    int exponent;               // the exponent byte, 1 to 255
    std::uint64_t significand;  // M: 40 bits, the implied leading 1 included
};

constexpr unpacked unpack(real_word x) {
    return {is_negative(x), exponent_of(x), (x >> 8 & fraction_mask) | implied_one};
}

// The working significand of a non-zero word, unpack(x).significand << 8, taken from the
// word in place: the fraction already stands at bits 8 to 46, the implied 1 goes to 47.
constexpr std::uint64_t working_of(real_word x) { return (x & fraction_mask << 8) | implied_one << 8; }

// exponent 1 to 255; significand 2^39 to 2^40 − 1.
constexpr real_word pack_word(bool negative, int exponent, std::uint64_t significand) {
    return (negative ? sign_mask : 0) | (significand & fraction_mask) << 8 | static_cast<real_word>(exponent);
}

constexpr Real6 pack(bool negative, int exponent, std::uint64_t significand) {
    return real_of_word(pack_word(negative, exponent, significand));
}

struct flagged_word {
    real_word word;  // of no use when overflow is set
    bool overflow;
};

// A result record of a Real6 and one small field (real_flagged, real_outcome), built
// whole for the same reason: storing the small field alone into the record's second word
// and loading that word back stalls.
template <class Record, class Field>
constexpr Record result_record(real_word value, Field field) {
    if constexpr (bytes_are_word && sizeof(Record) == 2 * sizeof(real_word)) {
        struct two_words {
            real_word value, field;
        };
        return std::bit_cast<Record>(two_words{value & 0xFFFF'FFFF'FFFF, static_cast<real_word>(field)});
    } else {
        return {real_of_word(value), field};
    }
}

constexpr real_flagged flagged_real(flagged_word result) {
    return result_record<real_flagged>(result.word, result.overflow);
}

// A positive value on its way through a chain of steps, kept apart so that no step packs
// what the next one takes apart again: the exponent byte (possibly out of 1..255 before a
// range check) and the working significand, bit 47 the leading 1.
struct working_value {
    int exponent;
    std::uint64_t working;
};

constexpr working_value working_value_of(real_word x) { return {exponent_of(x), working_of(x)}; }

// A rounded working value in range as a non-negative word.
constexpr real_word word_of_working(working_value v) {
    return (v.working & fraction_mask << 8) | static_cast<real_word>(v.exponent);
}

// Rounding step R for a result formed as a 48-bit working significand: 40 significand
// bits over 8 guard bits, bit 47 set. The first guard bit alone decides (halves away
// from zero); the carry out of an all-ones significand renormalises to 2^39 one exponent
// up. The guard bits of the result are zero.
constexpr working_value rounded(working_value v) {
    std::uint64_t working = v.working + 128;
    const unsigned carry = static_cast<unsigned>(working >> 48);
    working >>= carry;
    return {v.exponent + static_cast<int>(carry), working & ~std::uint64_t{0xFF}};
}

// R, then the range check: results of exponent 0 or less are zero, those of 256 or more
// overflow; an overflowing result's value is zero and of no use.
constexpr flagged_word round_and_pack(bool negative, int exponent, std::uint64_t working) {
    const working_value r = rounded({exponent, working});
    if (r.exponent <= 0) return {0, false};
    if (r.exponent >= 256) return {0, true};
    return {(negative ? sign_mask : 0) | word_of_working(r), false};
}

}  // namespace console::real_internal
