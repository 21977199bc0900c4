#include "operands.h"

#include <cstring>
#include <limits>

#include "digits.h"

namespace real6_tool {

bool read_real(std::string_view token, console::Real6& x, answer& out) {
    if (token.size() == 12) {
        std::uint8_t any = 0;
        std::uint8_t bytes[6];
#pragma GCC unroll 6
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint8_t high = hex_values[static_cast<unsigned char>(token[2 * i])];
            const std::uint8_t low = hex_values[static_cast<unsigned char>(token[2 * i + 1])];
            any |= high | low;
            bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        }
        if ((any & not_hex) == 0) {
            std::memcpy(x.bytes, bytes, sizeof bytes);
            return true;
        }
    }
    out.put_bad("", token, " is not 12 hexadecimal digits");
    return false;
}

bool read_int32(std::string_view token, std::int32_t& n, answer& out) {
    std::string_view digits = token;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    bool good = !digits.empty();
    // Leading zeros add nothing; of the rest, eleven digits cannot overflow the 64-bit sum
    // and more are out of range anyway.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    good = good && digits.size() <= 11;
    std::int64_t value = 0;
    for (char c : digits) {
        good = good && c >= '0' && c <= '9';
        if (good) value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    good = good && value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    if (!good) {
        out.put_bad("", token, " is not a 32-bit signed decimal integer");
        return false;
    }
    n = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace real6_tool
