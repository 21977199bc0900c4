// Multiplication on words: the algorithm, inline for the chains of the functions and the
// text conversions; real_mul.cpp exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// The magnitude of x × y for non-zero operands, unrounded: the exact product of two
// 40-bit significands has 79 or 80 bits; its leading 48 are the working significand.
// x's working form enters whole (its guard bits are zero, so the product is the
// significands' product moved up by 8): one shift fewer on x's way, which in the chains
// of the functions is the running value's.
inline working_value product_of(working_value x, working_value y) {
    const uint128 product = wide_product(x.working, y.working >> guard_bits);
    const unsigned top = static_cast<unsigned>(product.high() >> (87 - 64));
    // In two shifts, the wide one by a constant: a variable shift of 128 bits costs a branch.
    const std::uint64_t working = (product >> 39).low() >> top;
    return {x.exponent + y.exponent - exponent_bias + static_cast<int>(top), working};
}

inline word_result mul_words(real_word x, real_word y) {
    if (is_zero(x) || is_zero(y)) return {0, error_code::none};
    return round_and_pack((x ^ y) & sign_mask, product_of(working_value_of(x), working_value_of(y)));
}

}  // namespace console::real_internal
