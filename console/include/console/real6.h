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
#pragma once

#include <cstdint>
#include <source_location>

namespace console {

struct Real6 {
    std::uint8_t bytes[6];
    // Identity of the six bytes, not numeric equality (use real_compare for that).
    friend constexpr bool operator==(const Real6&, const Real6&) = default;
};

struct real_flagged {
    Real6 value;    // of no use when overflow is set
    bool overflow;
};

enum class real_order { less, equal, greater };

Real6 real_from_integer(std::int32_t n);

real_flagged real_add_core(Real6 x, Real6 y);
real_flagged real_sub_core(Real6 x, Real6 y);
real_flagged real_mul_core(Real6 x, Real6 y);
real_flagged real_div_core(Real6 x, Real6 y);  // y must not be zero

Real6 real_add(Real6 x, Real6 y, std::source_location where = std::source_location::current());
Real6 real_sub(Real6 x, Real6 y, std::source_location where = std::source_location::current());
Real6 real_mul(Real6 x, Real6 y, std::source_location where = std::source_location::current());
Real6 real_sqr(Real6 x, std::source_location where = std::source_location::current());
Real6 real_div(Real6 x, Real6 y, std::source_location where = std::source_location::current());

real_order real_compare(Real6 x, Real6 y);

// Run-time error 207 when the result does not fit 32-bit signed arithmetic.
std::int32_t real_trunc(Real6 x, std::source_location where = std::source_location::current());
std::int32_t real_round(Real6 x, std::source_location where = std::source_location::current());

Real6 real_int(Real6 x);
Real6 real_frac(Real6 x);

}  // namespace console
