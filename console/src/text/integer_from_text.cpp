// integer_from_text: an optional sign, then decimal digits, or "$" and hexadecimal
// digits. Decimal converts exactly when the value lies in the 32-bit signed range;
// hexadecimal only refuses a one bit shifted out of 32 bits, so $FFFFFFFF is -1.
#include "console/integer_text.h"

namespace console {

namespace text_internal {

namespace {

constexpr integer_conversion failure{0, 0, true};

int hex_digit_value(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

// A magnitude read up to p, with its sign: the integer, and the bytes from p on left over.
integer_conversion converted(std::uint32_t magnitude, bool negative, const std::uint8_t* p, const std::uint8_t* end) {
    // Unsigned negation: 32-bit wrap-around, as the hexadecimal form means it.
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return {static_cast<std::int32_t>(bits), static_cast<std::uint8_t>(end - p), false};
}

// Hexadecimal digits, as many as fit 32 bits: the rarer form, out of the decimal one's
// way.
[[gnu::noinline]] integer_conversion hexadecimal(const std::uint8_t* p, const std::uint8_t* end, bool negative) {
    std::uint32_t bits = 0;
    for (; p != end; ++p) {
        const int digit = hex_digit_value(*p);
        if (digit < 0) break;
        if (bits >> 28 != 0) return failure;
        bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    return converted(bits, negative, p, end);
}

}  // namespace

}  // namespace text_internal

integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count) {
    using namespace text_internal;
    if (count == 0) return failure;
    const std::uint8_t* p = bytes;
    const std::uint8_t* const end = bytes + count;
    const bool negative = *p == '-';
    if ((negative || *p == '+') && ++p == end) return failure;
    if (*p == '$') {
        if (++p == end) return failure;
        return hexadecimal(p, end, negative);
    }
    // Decimal digits, refused once a value reaches 2^28 before its last digit: below
    // that the magnitude stays below 2^32, which leaves the range test to the sign.
    std::uint32_t bits = 0;
    for (; p != end; ++p) {
        const std::uint32_t digit = static_cast<std::uint32_t>(*p) - '0';
        if (digit > 9) break;
        if (bits >= 1u << 28) return failure;
        bits = bits * 10 + digit;
    }
    const integer_conversion c = converted(bits, negative, p, end);
    // A decimal value must keep the sign it was written with: exactly -2^31 to 2^31 − 1.
    if (c.value != 0 && (c.value < 0) != negative) return failure;
    return c;
}

}  // namespace console
