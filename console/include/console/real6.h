// Real6: the one real type, six bytes of software floating point, and its arithmetic.
//
// Storage order: byte 0 the exponent e (0 means zero, whatever the rest holds); bytes 1
// to 5 the 39-bit fraction, least significant first; bit 7 of byte 5 the sign. A non-zero
// value is (-1)^sign × (1 + f/2^39) × 2^(e − 129). Every zero an operation computes is
// six zero bytes.
//
// Rounding: addition, subtraction, multiplication and division form a 48-bit working
// significand (40 bits and 8 guard bits) and round to nearest on the first guard bit,
// halves away from zero. Underflow gives zero, never an error.
//
// Each of add, sub, mul and div has a core form, which returns an overflow flag and never
// ends the program, and a checked form, which programs call and which ends the program
// with run-time error 205 on overflow (div: 200 for a zero divisor) at the caller's place.
// A core form returns an operand unchanged where its algorithm says so (x + 0 is x, bytes
// and all); every other zero it computes is six zero bytes.
//
// Limits: 40 significant bits (about 12 decimal digits); the largest magnitude is
// (2 − 2^-39) × 2^126, about 1.7014118346E+38, the smallest non-zero one 2^-128, about
// 2.9E-39. There is no infinity and no not-a-number: every byte pattern is a number.
#pragma once

#include <cstdint>

#include "console/export.h"
#include "console/call_site.h"

namespace console {

// Aligned to eight bytes so that a Real6 travels in one register and is stored with one
// instruction; the two bytes of padding are no part of the value.
struct alignas(8) Real6 {
    std::uint8_t bytes[6];
    // Identity of the six bytes, not numeric equality (use real_compare for that).
    friend constexpr bool operator==(const Real6&, const Real6&) = default;
};

struct real_flagged {
    Real6 value;    // of no use when overflow is set
    bool overflow;
};

enum class real_order { less, equal, greater };

// The run-time errors of the real arithmetic and functions.
inline constexpr std::uint16_t real_error_zero_divisor = 200;
inline constexpr std::uint16_t real_error_overflow = 205;
inline constexpr std::uint16_t real_error_invalid = 207;  // negative root; integer out of range

// What a checked form does, as data: its result, or (error ≠ 0) the run-time error it
// raises. The checked forms are built on these, so a caller that must not end the
// program (a tool, a test) sees exactly the errors the checked forms would raise.
struct real_outcome {
    Real6 value;  // of no use when error ≠ 0
    std::uint16_t error;
};
struct real_integer_outcome {
    std::int32_t value;  // of no use when error ≠ 0
    std::uint16_t error;
};

// Exact for every 32-bit value.
CONSOLE_API Real6 real_from_integer(std::int32_t n);

// x + y, x − y, x · y and x / y, rounded as above; overflow is set when the rounded
// result lies beyond the largest magnitude.
CONSOLE_API real_flagged real_add_core(Real6 x, Real6 y);
CONSOLE_API real_flagged real_sub_core(Real6 x, Real6 y);
CONSOLE_API real_flagged real_mul_core(Real6 x, Real6 y);
CONSOLE_API real_flagged real_div_core(Real6 x, Real6 y);  // y must not be zero: its result is then of no use

// The checked forms: the core result, or run-time error 205 at the caller's line when it
// overflows. real_sqr is x · x; real_div ends the program with 200 for a zero divisor.
CONSOLE_API Real6 real_add(Real6 x, Real6 y, call_site where = call_site::current());
CONSOLE_API Real6 real_sub(Real6 x, Real6 y, call_site where = call_site::current());
CONSOLE_API Real6 real_mul(Real6 x, Real6 y, call_site where = call_site::current());
CONSOLE_API Real6 real_sqr(Real6 x, call_site where = call_site::current());
CONSOLE_API Real6 real_div(Real6 x, Real6 y, call_site where = call_site::current());

// The checked forms as data: error 205 for an overflow, 0 otherwise.
CONSOLE_API real_outcome real_add_outcome(Real6 x, Real6 y);
CONSOLE_API real_outcome real_sub_outcome(Real6 x, Real6 y);
CONSOLE_API real_outcome real_mul_outcome(Real6 x, Real6 y);
CONSOLE_API real_outcome real_div_outcome(Real6 x, Real6 y);  // 200 for a zero divisor, whatever x is

// The sign bit decides first; then exponent byte and fraction. All operands with
// exponent byte 0 and the same sign bit are equal.
CONSOLE_API real_order real_compare(Real6 x, Real6 y);

// The integer part toward zero (trunc) or the nearest integer, halves away from zero
// (round). Run-time error 207 when the result does not fit 32-bit signed arithmetic;
// the _outcome forms give that error as data.
CONSOLE_API std::int32_t real_trunc(Real6 x, call_site where = call_site::current());
CONSOLE_API std::int32_t real_round(Real6 x, call_site where = call_site::current());  // halves away from 0
CONSOLE_API real_integer_outcome real_trunc_outcome(Real6 x);
CONSOLE_API real_integer_outcome real_round_outcome(Real6 x);

// real_int rounds toward zero; real_frac is x − real_int(x), with the sign of x or zero.
// Both are exact and never fail.
CONSOLE_API Real6 real_int(Real6 x);
CONSOLE_API Real6 real_frac(Real6 x);

}  // namespace console
