// The order of two words, inline for the argument reduction of the sine; real_compare.cpp
// exports it.
#pragma once

#include <cstdint>

#include "real/real_word.h"

namespace console::real_internal {

// Magnitude key: exponent byte over fraction, so that integer order is numeric order;
// every operand with exponent byte 0 has key 0.
constexpr std::uint64_t magnitude_key(real_word x) {
    return is_zero(x) ? 0 : (x & exponent_mask) << 39 | (x >> guard_bits & fraction_mask);
}

// The sign bit decides first, even for an operand whose exponent byte is 0: a negative
// key k orders as −k − 1, below every non-negative one, with no branch to mispredict.
constexpr std::int64_t order_key(real_word x) {
    const auto key = static_cast<std::int64_t>(magnitude_key(x));
    return is_negative(x) ? ~key : key;
}

constexpr real_order compare_words(real_word x, real_word y) {
    const std::int64_t kx = order_key(x), ky = order_key(y);
    return kx < ky ? real_order::less : kx == ky ? real_order::equal : real_order::greater;
}

}  // namespace console::real_internal
