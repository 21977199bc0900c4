// Expected values built without the conversions under test, on the exact reference of
// the arithmetic's tests: the nearest Real6 to an integer, a quotient or a square root;
// and the helpers the tables and properties share.
#pragma once

#include <console/real6.h>
#include <console/real_text.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "exact.h"
#include "real_print.h"
#include "values.h"

namespace real_text_test {

using real_test::uint128;

// The Real6 nearest to a non-negative integer below 2^128.
inline console::Real6 nearest_real(uint128 n) {
    if (n == 0) return console::Real6{};
    return real_test::nearest(real_test::exact{false, real_test::wide(n), 0},
                              real_test::underflow_check::after_rounding)
        .value;
}

inline console::Real6 negated(console::Real6 x) {
    return real_test::sign_flipped(x);
}

inline console::Real6 integer(std::int64_t n) {
    console::Real6 r = nearest_real(static_cast<uint128>(n < 0 ? -n : n));
    return n < 0 ? negated(r) : r;
}

inline console::Real6 ratio(std::int64_t p, std::int64_t q) { return real_test::nearest_ratio(p, q); }

inline uint128 power_of_ten(int n) {
    uint128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The Real6 nearest to the square root of n (1 ≤ n < 2^40).
inline console::Real6 nearest_sqrt(std::uint64_t n) {
    int root_bits = 0;
    while ((std::uint64_t{1} << (2 * root_bits)) <= n) ++root_bits;
    // sqrt(n) lies in [2^(root_bits − 1), 2^root_bits): the significand is the root of
    // n × 4^(40 − root_bits), rounded; (r + 1/2)^2 = r^2 + r + 1/4 decides the rounding.
    uint128 scaled = static_cast<uint128>(n) << (2 * (40 - root_bits));
    uint128 root = 0;
    for (int bit = 63; bit >= 0; --bit) {
        uint128 trial = root | (uint128{1} << bit);
        if (trial * trial <= scaled) root = trial;
    }
    if (scaled - root * root > root) ++root;
    console::Real6 r = nearest_real(root);  // root × 2^(root_bits − 40) is the value
    return real_test::with_exponent_byte(r, real_test::exponent_byte(r) + root_bits - 40);
}

// Any six bytes: every exponent byte, sign and fraction, zeros of any sign included.
inline console::Real6 random_real(std::mt19937_64& random) {
    return console::Real6{random() & 0xFFFF'FFFF'FFFF};
}

inline std::string text_of(console::Real6 value, std::int16_t precision) {
    std::uint8_t text[console::real_text_capacity];
    std::uint8_t count = console::real_to_text(value, precision, text);
    return std::string(reinterpret_cast<const char*>(text), count);
}

// How many random values a property tries: REAL_TEXT_ITERATIONS, or a small default.
inline long property_iterations() {
    const char* setting = std::getenv("REAL_TEXT_ITERATIONS");
    long n = setting != nullptr ? std::atol(setting) : 0;
    return n > 0 ? n : 20000;
}

}  // namespace real_text_test
