// Real6: the one real type, 48 bits of software floating point, and its arithmetic.
//
// The value lives in one 64-bit word: bits 0 to 7 the exponent e (0 means zero, whatever
// the rest holds); bits 8 to 46 the 39-bit fraction; bit 47 the sign. The upper 16 bits
// are always zero: every operation and real_from_bytes give them zero, and a word with
// any of them set is not a Real6. A non-zero value is (-1)^sign × (1 + f/2^39) ×
// 2^(e − 129). Every zero an operation computes is the word 0.
//
// Stored form: whoever reads or writes reals as bytes (files, tables of constants, tests)
// uses real_to_bytes and real_from_bytes, six bytes in storage order, the word's low byte
// first: byte 0 the exponent, bytes 1 to 5 the fraction, least significant first, bit 7
// of byte 5 the sign. The order is that of the word's bits, whatever the host's.
//
// Rounding: addition, subtraction, multiplication and division form a 48-bit working
// significand (40 bits and 8 guard bits) and round to nearest on the first guard bit,
// halves away from zero. Underflow gives zero, never an error.
//
// Every operation returns its result and never ends the program: where one can fail it
// returns a real_result (or real_integer_result) whose error says why, and checked.h
// holds the forms a program calls, which end the program with that error instead. An
// operation returns an operand unchanged where its algorithm says so (x + 0 is x, bits
// and all); every other zero it computes is the word 0.
//
// Limits: 40 significant bits (about 12 decimal digits); the largest magnitude is
// (2 − 2^-39) × 2^126, about 1.7014118346E+38, the smallest non-zero one 2^-128, about
// 2.9E-39. There is no infinity and no not-a-number: every 48-bit pattern is a number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/errors.h"
#include "console/export.h"

namespace console {

// A plain word, so that every compiler keeps a Real6 in one register.
struct Real6 {
    std::uint64_t word;  // the 48 bits as above; the upper 16 zero
    // Identity of the 48 bits, not numeric equality (use real_compare for that).
    friend constexpr bool operator==(Real6, Real6) = default;
};

// The six bytes of the stored form, in storage order.
using real_bytes = std::array<std::uint8_t, 6>;

constexpr Real6 real_from_bytes(const real_bytes& bytes) {
    std::uint64_t word = 0;
    for (int i = 5; i >= 0; --i) word = word << 8 | bytes[static_cast<std::size_t>(i)];
    return Real6{word};
}

constexpr real_bytes real_to_bytes(Real6 x) {
    real_bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(x.word >> (8 * i));
    return bytes;
}

// A result and why it failed: value is of no use unless error is error_code::none. On
// x86-64 System V the record is two integers and comes back in two registers; the
// Windows x64 convention returns it through memory.
struct real_result {
    Real6 value;
    error_code error;
};
struct real_integer_result {
    std::int32_t value;
    error_code error;
};

enum class real_order { less, equal, greater };

// Exact for every 32-bit value.
CONSOLE_API Real6 real_from_integer(std::int32_t n);

// x + y, x − y, x · y and x / y, rounded as above; error_code::real_overflow when the
// rounded result lies beyond the largest magnitude. A zero divisor is
// error_code::zero_divisor, before anything else and whatever x is.
CONSOLE_API real_result real_add_core(Real6 x, Real6 y);
CONSOLE_API real_result real_sub_core(Real6 x, Real6 y);
CONSOLE_API real_result real_mul_core(Real6 x, Real6 y);
CONSOLE_API real_result real_div_core(Real6 x, Real6 y);

// The sign bit decides first; then exponent byte and fraction. All operands with
// exponent byte 0 and the same sign bit are equal.
CONSOLE_API real_order real_compare(Real6 x, Real6 y);

// The integer part toward zero (trunc) or the nearest integer, halves away from zero
// (round); error_code::invalid_operation when it does not fit 32-bit signed arithmetic.
CONSOLE_API real_integer_result real_trunc_core(Real6 x);
CONSOLE_API real_integer_result real_round_core(Real6 x);

// real_int rounds toward zero; real_frac is x − real_int(x), with the sign of x or zero.
// Both are exact and never fail.
CONSOLE_API Real6 real_int(Real6 x);
CONSOLE_API Real6 real_frac(Real6 x);

}  // namespace console
