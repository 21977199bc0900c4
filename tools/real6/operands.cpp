#include "operands.h"

#include <limits>

namespace real6_tool {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool read_real(std::string_view token, console::Real6& x, answer& out) {
    bool good = token.size() == 12;
    for (std::size_t i = 0; good && i < 12; i += 2) {
        const int high = hex_digit(token[i]), low = hex_digit(token[i + 1]);
        good = high >= 0 && low >= 0;
        if (good) x.bytes[i / 2] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (!good) out.put_bad("", token, " is not 12 hexadecimal digits");
    return good;
}

bool read_int32(std::string_view token, std::int32_t& n, answer& out) {
    std::string_view digits = token;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Eleven digits cannot overflow the 64-bit sum; more are out of range anyway.
    bool good = !digits.empty() && digits.size() <= 11;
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
