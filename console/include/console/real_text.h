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

#include <cstddef>
#include <cstdint>

#include "console/cp866.h"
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

namespace detail {

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the n characters at s are a real constant that text_to_real reads whole and
// without failing: an optional sign; at least one digit, with or without a point; then
// optionally E or e, an optional sign and an exponent of at most 63. The value must lie
// below 1.7E+38, a margin under the largest real that keeps every rounding of the
// conversion clear of overflow.
consteval bool is_real_constant(const char* s, std::size_t n) {
    std::size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t mantissa = i;
    std::size_t point = n;  // the place of the point, n for none
    std::size_t digits = 0;
    for (; i < n && (is_decimal_digit(s[i]) || (s[i] == '.' && point == n)); ++i) {
        if (s[i] == '.') point = i;
        else ++digits;
    }
    const std::size_t mantissa_end = i;
    if (point == n) point = mantissa_end;
    int exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        const bool negative = i < n && s[i] == '-';
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t first = i;
        for (; i < n && is_decimal_digit(s[i]); ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 63) return false;
        }
        if (i == first) return false;
        if (negative) exponent = -exponent;
    }
    if (digits == 0 || i != n || n > 64) return false;
    // The value is 0.d1d2... × 10^place, d1 its first digit that is not zero.
    std::size_t lead = mantissa;
    while (lead < mantissa_end && (s[lead] == '0' || s[lead] == '.')) ++lead;
    if (lead == mantissa_end) return true;  // zero
    const long place = static_cast<long>(point) - static_cast<long>(lead) + (lead < point ? 0 : 1) + exponent;
    std::size_t next = lead + 1;
    if (next < mantissa_end && s[next] == '.') ++next;
    const int second = next < mantissa_end ? s[next] - '0' : 0;
    return place < 39 || (place == 39 && (s[lead] - '0') * 10 + second < 17);
}

}  // namespace detail

// "0.5"_real6 is the Real6 that reading "0.5" gives, bit for bit: the text is checked
// when the program compiles (a text that is not a real constant below 1.7E+38 does not
// compile), and converted by text_to_real once, where it is first used.
template <detail::utf8_literal S>
Real6 operator""_real6() {
    static_assert(detail::is_real_constant(S.chars, sizeof S.chars - 1),
                  "a _real6 literal is a real constant below 1.7E+38: digits with an optional point, "
                  "a sign and an exponent, as in \"0.5\"_real6 or \"-2.5E-3\"_real6");
    static const Real6 value =
        text_to_real(reinterpret_cast<const std::uint8_t*>(S.chars), static_cast<std::uint8_t>(sizeof S.chars - 1))
            .value;
    return value;
}

}  // namespace console
