// Reals as decimal text: the characters of a value for a precision, and a value from
// characters, beneath write_real and read_real (text_stream.h). Both directions scale by
// powers of ten with the core operations.
//
// real_to_text rounds half up on the 12-digit decimal string of the value (not the
// rounding of the arithmetic). text_to_real accumulates the digits one by one with
// rounding at every step and scales once, so a text is not always read as the nearest
// Real6. An overflow is a failure of the conversion, never an error of the arithmetic;
// underflow gives zero.
#pragma once

#include <cstdint>

#include "console/export.h"
#include "console/real6.h"

namespace console {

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

}  // namespace console
