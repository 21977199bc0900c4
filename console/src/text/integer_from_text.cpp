// integer_from_text: an optional sign, then decimal digits, or "$" and hexadecimal
// digits. Decimal converts exactly when the value lies in the 32-bit signed range;
// hexadecimal only refuses a one bit shifted out of 32 bits, so $FFFFFFFF is -1.
#include "console/integer_text.h"

namespace console {

namespace text_internal {

namespace {

int hex_digit_value(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

// The digits read from bytes[i] on: their 32 bits, and where they stopped.
struct magnitude {
    std::uint32_t bits;
    std::uint8_t end;
    bool failed;
};

// Hexadecimal digits, as many as fit 32 bits.
magnitude hex_magnitude(const std::uint8_t* bytes, std::uint8_t i, std::uint8_t count) {
    std::uint32_t bits = 0;
    for (; i < count; ++i) {
        const int digit = hex_digit_value(bytes[i]);
        if (digit < 0) break;
        if (bits >> 28 != 0) return {0, i, true};
        bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    return {bits, i, false};
}

// Decimal digits, refused once a value reaches 2^28 before its last digit: below that
// the magnitude stays below 2^32, which leaves the range test to the sign.
magnitude decimal_magnitude(const std::uint8_t* bytes, std::uint8_t i, std::uint8_t count) {
    std::uint32_t bits = 0;
    for (; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        if (bits >= 1u << 28) return {0, i, true};
        bits = bits * 10 + (bytes[i] - '0');
    }
    return {bits, i, false};
}

}  // namespace

}  // namespace text_internal

integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count) {
    using namespace text_internal;
    constexpr integer_conversion failure{0, 0, true};
    std::uint8_t i = 0;
    bool negative = false;
    if (count == 0) return failure;
    if (bytes[0] == '+' || bytes[0] == '-') {
        negative = bytes[0] == '-';
        if (++i == count) return failure;
    }
    const bool hexadecimal = bytes[i] == '$';
    if (hexadecimal && ++i == count) return failure;
    const magnitude m = hexadecimal ? hex_magnitude(bytes, i, count) : decimal_magnitude(bytes, i, count);
    if (m.failed) return failure;
    // Unsigned negation: 32-bit wrap-around, as the hexadecimal form means it.
    const std::uint32_t bits = negative ? 0u - m.bits : m.bits;
    // A decimal value must keep the sign it was written with: exactly -2^31 to 2^31 − 1.
    if (!hexadecimal && bits != 0 && (bits >> 31 != 0) != negative) return failure;
    return {static_cast<std::int32_t>(bits), static_cast<std::uint8_t>(count - m.end), false};
}

}  // namespace console
