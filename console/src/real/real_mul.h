// Multiplication on words: the algorithm, inline for the chains of the functions and the
// text conversions; real_mul.cpp exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// The magnitude of x × y for non-zero operands, unrounded: the exact product of two
// 40-bit significands has 79 or 80 bits; its leading 48 are the working significand.
// The working forms (guard bits zero) enter moved up by 1 and by 16 bits, below 2^49 and
// 2^64, so that the upper word of their product is the product's leading 49 bits: no
// shift across the two words, which a 32-bit processor does in several steps.
inline working_value product_of(working_value x, working_value y) {
    const std::uint64_t high = wide_product(x.working << 1, y.working << 16).high();
    const bool top = high >> 48 != 0;
    return {x.exponent + y.exponent - exponent_bias + (top ? 1 : 0), top ? high >> 1 : high};
}

inline word_result mul_words(real_word x, real_word y) {
    if (is_zero(x) || is_zero(y)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, product_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
