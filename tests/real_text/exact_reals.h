// Expected values built without the conversions under test: Real6 bytes assembled from
// exact integers, correctly rounded quotients and square roots, and the helpers that
// turn streams and Real6 values into strings for the tables.
#pragma once

#include <console/real6.h>
#include <console/real_text.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace real_text_test {

__extension__ typedef unsigned __int128 wide;  // -Wpedantic knows no 128-bit type

// The Real6 nearest to a positive integer (halves cannot arise for the integers used
// here, but would go up), or zero for 0.
inline console::Real6 nearest_real(wide n) {
    console::Real6 r{};
    if (n == 0) return r;
    int bits = 0;
    for (wide t = n; t != 0; t >>= 1) ++bits;
    std::uint64_t significand;
    if (bits <= 40) {
        significand = static_cast<std::uint64_t>(n) << (40 - bits);
    } else {
        wide unit = wide{1} << (bits - 40);
        significand = static_cast<std::uint64_t>(n / unit);
        if (n % unit >= unit / 2) ++significand;
        if (significand >> 40) {
            significand >>= 1;
            ++bits;
        }
    }
    r.bytes[0] = static_cast<std::uint8_t>(128 + bits);
    for (int i = 1; i <= 5; ++i) r.bytes[i] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
    r.bytes[5] &= 0x7F;  // the leading 1 is implied
    return r;
}

inline console::Real6 negated(console::Real6 x) {
    x.bytes[5] ^= 0x80;
    return x;
}

inline console::Real6 integer(std::int64_t n) {
    console::Real6 r = nearest_real(static_cast<wide>(n < 0 ? -n : n));
    return n < 0 ? negated(r) : r;
}

// p / q, correctly rounded by the core division.
inline console::Real6 ratio(std::int64_t p, std::int64_t q) {
    return console::real_div_core(integer(p), integer(q)).value;
}

// The Real6 nearest to the square root of n (1 ≤ n < 2^40).
inline console::Real6 nearest_sqrt(std::uint64_t n) {
    int root_bits = 0;
    while ((std::uint64_t{1} << (2 * root_bits)) <= n) ++root_bits;
    // sqrt(n) lies in [2^(root_bits − 1), 2^root_bits): the significand is sqrt(n × 4^s)
    // with s = 40 − root_bits, rounded.
    wide scaled = static_cast<wide>(n) << (2 * (40 - root_bits));
    wide root = 0;
    for (int bit = 63; bit >= 0; --bit) {
        wide trial = root | (wide{1} << bit);
        if (trial * trial <= scaled) root = trial;
    }
    if (scaled - root * root > root) ++root;  // above (root + 1/2)^2
    console::Real6 r = nearest_real(root);  // root × 2^(root_bits − 40) is the value
    r.bytes[0] = static_cast<std::uint8_t>(r.bytes[0] + root_bits - 40);
    return r;
}

inline std::string bytes_hex(console::Real6 x) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        if (i != 0) out += ' ';
        out += digits[x.bytes[i] >> 4];
        out += digits[x.bytes[i] & 15];
    }
    return out;
}

inline std::string text_of(console::Real6 value, std::int16_t spec) {
    std::uint8_t text[console::real_text_capacity];
    std::uint8_t count = console::real_to_text(value, spec, text);
    return std::string(reinterpret_cast<const char*>(text), count);
}

// How many random values a property tries: REAL_TEXT_ITERATIONS, or a small default.
inline long property_iterations() {
    const char* setting = std::getenv("REAL_TEXT_ITERATIONS");
    long n = setting != nullptr ? std::atol(setting) : 0;
    return n > 0 ? n : 20000;
}

}  // namespace real_text_test
