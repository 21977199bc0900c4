// A Real6 moved in and out of one 64-bit word (byte 0 lowest) with a single copy, and
// taken apart and put together there. A Real6 that is built byte by byte and then
// passed on in a register stalls the load that follows; the conversions chain enough
// steps for that to double their time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/real6.h"

namespace console::real_text_internal {

static_assert(std::endian::native == std::endian::little, "byte 0 of a Real6 is the word's low byte");

inline constexpr std::uint64_t implied_one = std::uint64_t{1} << 39;
inline constexpr std::uint64_t sign_flag = std::uint64_t{1} << 47;

inline std::uint64_t word_of(Real6 x) {
    std::uint64_t word = 0;
    std::memcpy(&word, x.bytes, sizeof x.bytes);
    return word;
}

inline Real6 real_of_word(std::uint64_t word) {
    Real6 x;
    std::memcpy(x.bytes, &word, sizeof x.bytes);
    return x;
}

inline int exponent_of(std::uint64_t word) { return static_cast<int>(word & 0xFF); }

// M = 2^39 + f, meaningful when the exponent byte is not 0.
inline std::uint64_t significand_of(std::uint64_t word) { return implied_one | (word >> 8 & (implied_one - 1)); }

// exponent 1 to 255; significand 2^39 to 2^40 − 1, its leading 1 not stored.
inline std::uint64_t fields_word(bool negative, int exponent, std::uint64_t significand) {
    return (negative ? sign_flag : 0) | (significand & (implied_one - 1)) << 8 | static_cast<std::uint64_t>(exponent);
}

}  // namespace console::real_text_internal
