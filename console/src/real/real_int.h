// The integer and fraction parts on words, inline for the argument reduction of the sine;
// real_int.cpp exports them.
#pragma once

#include <cstdint>

#include "real/real_add.h"
#include "real/real_word.h"

namespace console::real_internal {

// x rounded toward zero: the fraction bits below the weight 2^0 cleared; exact.
constexpr real_word integer_part(real_word x) {
    const int exponent = exponent_of(x);
    if (exponent >= integral_exponent) return x;
    if (exponent < exponent_bias) return 0;
    const std::uint64_t fraction_bits = (std::uint64_t{1} << (integral_exponent - exponent)) - 1;
    return x & ~(fraction_bits << guard_bits);
}

// x − integer_part(x) by the core subtraction, which is exact here.
inline real_word fraction_part(real_word x) { return sub_words(x, integer_part(x)).word; }

}  // namespace console::real_internal
