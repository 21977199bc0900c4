// Division on words: the algorithm, inline for the square root, the sine and the text
// conversions; real_div.cpp exports it.
#pragma once

#include <cstdint>
#include <cstring>

#include "real/real_word.h"

namespace console::real_internal {

// ⌊D × 2^40 / My⌋ × 2^7 for My in [2^39, 2^40) and D in [My, 2 My): the quotient, in
// [2^40, 2^41), at bit 47 of a working significand.
//
// One division of doubles gives it, with 11 bits to spare. D and My are exact as doubles,
// and so is every multiple of 2^-40 in [1, 2] (41 bits). With Q the quotient, D / My lies
// in [Q, Q + 1) × 2^-40, and any rounding (in any rounding mode, an x87 unit's double
// rounding included) keeps a value between two numbers the format holds exactly: the
// double quotient lies in [Q, Q + 1] × 2^-40, below 2 (D / My is at most 2 − 2^-40).
// Plus 2, it lies in [2, 4), where a double's last place weighs 2^-51: its 52 fraction
// bits are n, the quotient rounded to 51 places, in [Q × 2^11, (Q + 1) × 2^11], and no
// conversion to an integer is needed (an x87 unit converts only after switching its
// rounding mode, which costs a 32-bit processor most of a division's time). So n's top
// bits are Q unless n is the upper end, whose low bits are zero (about 1 operand in 2000,
// and every exact quotient); there the remainder D × 2^40 − (n / 2^11) × My decides,
// negative for the upper end. It lies in [−My, My), so its low 64 bits hold it exactly.
// n's low bits stay below the rounding bit, no part of the quotient. One hardware
// division on every processor, where one of 128 bits by 64 is a routine of many steps
// everywhere but on x86-64.
inline std::uint64_t significand_quotient(std::uint64_t d, std::uint64_t my) {
    const double t = static_cast<double>(static_cast<std::int64_t>(d)) / static_cast<double>(static_cast<std::int64_t>(my)) + 2.0;
    std::uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    const std::uint64_t n = bits << 12;  // n × 2^12: the shift drops the sign and the exponent
    if ((n & 0x7FF000) != 0) [[likely]] return n >> 16;
    const std::uint64_t q = n >> 23;
    return (q - (((d << 40) - q * my) >> 63)) << 7;
}

// The magnitude of Mx × 2^ex / (My × 2^ey), unrounded: the working significand's leading
// 41 bits (40 and the rounding bit) are exact, and the bits below them no part of it.
inline working_value quotient_of(int exponent_difference, std::uint64_t mx, std::uint64_t my) {
    // Mx below My doubled, so that the quotient of the significands lies in [1, 2).
    const bool below = mx < my;
    return {exponent_difference + exponent_bias - (below ? 1 : 0), significand_quotient(below ? mx + mx : mx, my)};
}

inline working_value quotient_of(working_value x, working_value y) {
    return quotient_of(x.exponent - y.exponent, x.working >> guard_bits, y.working >> guard_bits);
}

// x / y for a non-zero y.
inline word_result div_words(real_word x, real_word y) {
    if (is_zero(x)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, quotient_of(exponent_of(x) - exponent_of(y), significand_of(x), significand_of(y)));
}

}  // namespace console::real_internal
