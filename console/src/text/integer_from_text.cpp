// integer_from_text: an optional sign, then decimal digits, or "$" and hexadecimal
// digits. Decimal converts exactly when the value lies in the 32-bit signed range;
// hexadecimal only refuses a one bit shifted out of 32 bits, so $FFFFFFFF is -1.
#include "console/integer_text.h"

namespace console {

namespace {

int hex_digit_value(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

}  // namespace

integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count) {
    constexpr integer_conversion failure{0, 0, true};
    std::uint8_t i = 0;
    bool negative = false;
    if (count == 0) return failure;
    if (bytes[0] == '+' || bytes[0] == '-') {
        negative = bytes[0] == '-';
        if (++i == count) return failure;
    }
    std::uint32_t accumulator = 0;
    if (bytes[i] == '$') {
        if (++i == count) return failure;
        for (; i < count; ++i) {
            int digit = hex_digit_value(bytes[i]);
            if (digit < 0) break;
            if (accumulator >> 28 != 0) return failure;
            accumulator = accumulator << 4 | static_cast<std::uint32_t>(digit);
        }
        if (negative) accumulator = 0u - accumulator;
    } else {
        for (; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
            if (accumulator >= 1u << 28) return failure;
            accumulator = accumulator * 10 + (bytes[i] - '0');
        }
        // Below 2^28 before the last digit, the accumulator stays below 2^32; the sign test
        // then admits exactly -2^31 to 2^31 − 1.
        if (accumulator != 0) {
            if (negative) accumulator = 0u - accumulator;
            bool is_negative = accumulator >> 31 != 0;
            if (is_negative != negative) return failure;
        }
    }
    return {static_cast<std::int32_t>(accumulator), static_cast<std::uint8_t>(count - i), false};
}

}  // namespace console
