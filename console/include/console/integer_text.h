// Integers as text: the decimal form that write_integer prints and the integer syntax
// that read_integer (and the exponent of a typed real) accepts. Pure functions on bytes.
#pragma once

#include <cstdint>

#include "console/export.h"

namespace console {

struct integer_conversion {
    std::int32_t value;      // 0 when failed
    std::uint8_t left_over;  // bytes behind the last one that belonged to the integer
    bool failed;
};

// An optional sign, then decimal digits or "$" and hexadecimal digits; the first byte
// that belongs to neither ends the integer, and it and the rest are left over (so "x" is
// 0 with one byte left over). Fails for a count of 0, a sign or "$" with nothing after
// it, a decimal value outside -2147483648 to 2147483647, and more than 32 bits of
// hexadecimal digits ($FFFFFFFF is -1).
CONSOLE_API integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count);

// The plain decimal form of a value: a minus sign for a negative value, no plus sign, no
// leading zeros. Returns the number of characters (1 to 11), stored from text[0] on.
CONSOLE_API std::uint8_t decimal_text(std::int32_t value, std::uint8_t (&text)[11]);

}  // namespace console
