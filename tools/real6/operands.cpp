/*
 * Turns operand tokens into values for the operations. Each reader stores its value and returns
 * true only when the whole token is well formed. Otherwise it leaves the caller's variable
 * untouched, writes the complete bad-input answer and returns false, so the caller must add
 * nothing more.
 */
#include "operands.h"

#include <cstring>

#include "console/integer_text.h"
#include "digits.h"

namespace real6_tool {

bool read_real(std::string_view token, console::Real6& x, answer& out) {
    if (token.size() == 12) {
        std::uint8_t any = 0;
        console::real_bytes bytes;
#pragma GCC unroll 6
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint8_t high = hex_values[static_cast<unsigned char>(token[2 * i])];
            const std::uint8_t low = hex_values[static_cast<unsigned char>(token[2 * i + 1])];
            // A digit's value stays below 0x10, so that bit is set here only by a non-digit, and
            // one test after the loop covers all twelve characters.
            any |= high | low;
            bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        }
        if ((any & not_hex) == 0) {
            x = console::real_from_bytes(bytes);
            return true;
        }
    }
    out.put_bad("", token, " is not 12 hexadecimal digits");
    return false;
}

bool read_int32(std::string_view token, std::int32_t& n, answer& out) {
    // The library's integer syntax without its "$" form, as a whole token, and with any
    // number of leading zeros: those are dropped before it counts the digits.
    std::string_view digits = token;
    char sign = 0;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        sign = digits.front();
        digits.remove_prefix(1);
    }
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Room for a sign and the 11 characters that the check below admits. "-00042" loses its sign,
    // then its zeros, and arrives here as "-42" with a count of 3.
    std::uint8_t text[12];
    std::uint8_t count = 0;
    if (sign != 0) text[count++] = static_cast<std::uint8_t>(sign);
    const bool fits = digits.size() <= 11 && digits.find('$') == std::string_view::npos;
    if (fits) {
        std::memcpy(text + count, digits.data(), digits.size());
        count = static_cast<std::uint8_t>(count + digits.size());
        const console::integer_conversion conversion = console::integer_from_text(text, count);
        if (!conversion.failed && conversion.left_over == 0) {
            n = conversion.value;
            return true;
        }
    }
    out.put_bad("", token, " is not a 32-bit signed decimal integer");
    return false;
}

}  // namespace real6_tool
