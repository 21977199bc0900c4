// The hexadecimal digits of the tool's operands and answers, by table. (The library reads
// hexadecimal only within integer_from_text, one digit at a time and for at most 32 bits;
// a real operand is 48 bits of exactly twelve digits, read on every line.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace real6_tool {

// The value of a hexadecimal digit (either case), or not_hex: a byte's value is
// (value(high) << 4 | value(low)), and one or of all the values shows any non-digit.
inline constexpr std::uint8_t not_hex = 0x10;
inline constexpr std::array<std::uint8_t, 256> hex_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[static_cast<std::size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<std::uint8_t>(c - '0')
                                              : c >= 'A' && c <= 'F' ? static_cast<std::uint8_t>(c - 'A' + 10)
                                              : c >= 'a' && c <= 'f' ? static_cast<std::uint8_t>(c - 'a' + 10)
                                                                     : not_hex;
    }
    return values;
}();

// The two upper-case digits of each byte, high first.
inline constexpr std::array<char, 512> hex_pairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t b = 0; b < 256; ++b) {
        pairs[2 * b] = digits[b >> 4];
        pairs[2 * b + 1] = digits[b & 0xF];
    }
    return pairs;
}();

inline const char* hex_pair(std::uint8_t byte) { return hex_pairs.data() + 2 * byte; }

}  // namespace real6_tool
