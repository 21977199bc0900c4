// Reals as text: the decimal conversions beneath write_real and read_real (text_stream.h),
// and their shared steps.
//
// Writing rounds half up on the 12-digit decimal string of the value (not the rounding
// of the arithmetic). Reading accumulates the digits one by one with rounding at every
// step and scales once, so a typed value is not always the nearest Real6.
//
// The conversions use only the core forms of the arithmetic: an overflow is a failure of
// the conversion (106 for read_real), never run-time error 205; underflow gives zero.
#pragma once

#include <cstdint>

#include "console/export.h"

#include "console/real6.h"

namespace console {

// ---- Conversions ----

// Room for the longest text real_to_text forms (52 characters: a sign, 39 integer
// digits, the point and 11 decimals).
inline constexpr std::uint8_t real_text_capacity = 64;

// The text of a value for a precision, clamped to -11..11. Negative: the exponent form
// with -precision significant digits. Zero or more: the fixed form with that many
// decimals. Returns the number of characters (1 to 52).
CONSOLE_API std::uint8_t real_to_text(Real6 value, std::int16_t precision, std::uint8_t (&text)[real_text_capacity]);

struct text_conversion {
    Real6 value;            // zero when failed
    bool failed;            // not the syntax of a real, an exponent out of range, or overflow
    std::uint8_t left_over;  // characters behind the last one that fitted the syntax
};

// An optional sign; digits with an optional point and fraction, or a point and optional
// fraction; optionally "E" or "e" and an exponent of -63 to 63 in the integer syntax.
// count must be at least 1.
CONSOLE_API text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count);

// ---- Shared steps ----

inline constexpr std::uint8_t real_digit_count = 12;

// d0.d1...d11 × 10^exponent: the leading 12 decimal digits, truncated, of the magnitude
// scaled into [1, 10); for zero, twelve zeros and exponent 0. digits[12] is 0, the
// terminator; the first digit is never '0' for a non-zero value.
struct real_digits {
    std::uint8_t digits[real_digit_count + 1];  // '0' to '9'
    std::int16_t exponent;                       // -39 to 38
};

CONSOLE_API real_digits real_to_digits(Real6 value);

// 10^(4i) for i = 0 to 9, each the Real6 nearest to the exact power; exact up to 10^16.
CONSOLE_API extern const Real6 pow10_table[10];

// x × 10^m for -38 ≤ m ≤ 38 with the core multiplication or division; the flag is set
// on overflow and for m outside that range. A result below the smallest Real6 is zero.
CONSOLE_API real_flagged scale_pow10(Real6 x, std::int16_t m);

// x × 10 for x ≥ 0, rounded to nearest with halves up; the flag is set on overflow.
// The result is never negative.
CONSOLE_API real_flagged times_ten(Real6 x);

}  // namespace console
