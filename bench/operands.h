// The operands every column of the comparison works on: one fixed table per operation,
// varied (random fractions, signs and sizes from a seed), so that no column profits from
// a repeated value, and the same values in each type.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

#include "console/real6.h"

namespace bench {

inline constexpr std::size_t table_size = 1024;  // a power of two, for the index mask

constexpr std::size_t wrap(std::size_t i) { return i & (table_size - 1); }

template <class T>
using table = std::array<T, table_size>;

// Reals with exponent bytes from low to high inclusive and random fractions; random
// signs unless positive.
inline table<console::Real6> random_reals(int low, int high, bool positive, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<int> exponent(low, high);
    table<console::Real6> values{};
    for (console::Real6& x : values) {
        const std::uint64_t bits = engine();
        const auto e = static_cast<std::uint8_t>(exponent(engine));
        x = console::Real6{(bits & 0xFF'FFFF'FFFF) << 8 | e};
        if (positive) x.word &= ~(std::uint64_t{1} << 47);
    }
    return values;
}

// Integers of every size from 1 to 31 bits, both signs.
inline table<std::int32_t> random_integers(std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    table<std::int32_t> values{};
    for (std::int32_t& n : values) {
        const auto bits = static_cast<unsigned>(engine() % 31 + 1);
        const auto magnitude = static_cast<std::int32_t>(engine() & ((std::uint64_t{1} << bits) - 1));
        n = engine() & 1 ? -magnitude : magnitude;
    }
    return values;
}

// Values of the kind the programs print: integers and quotients of small integers.
inline table<console::Real6> printed_reals(std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    table<console::Real6> values{};
    for (std::size_t i = 0; i < table_size; ++i) {
        const console::Real6 a = console::real_from_integer(static_cast<std::int32_t>(engine() % 65536) - 32768);
        const console::Real6 b = console::real_from_integer(static_cast<std::int32_t>(engine() % 1000) + 1);
        values[i] = i % 4 == 0 ? a : console::real_div_core(a, b).value;
    }
    return values;
}

// Typed numbers as people type them, up to the twelve digits the type holds.
inline constexpr const char* typed_tokens[] = {
    "3.14159",      "-2.5E-3", "12345.678", "1.4142135624E+00", "42",     "0.5",
    "-17",          "1000",    "6.02E23",   "-0.001",           "271.828182846", "123456.789012",
    "-9.87654321E-7", "2.0",   "65535",     "0.333333333333",
};
inline constexpr std::size_t typed_token_count = sizeof typed_tokens / sizeof typed_tokens[0];

// The value of a Real6 as a double, for the comparison columns only; exact, since 40
// significant bits fit the 53 of a double.
inline double as_double(console::Real6 x) {
    const int e = static_cast<int>(x.word & 0xFF);
    if (e == 0) return 0.0;
    const std::uint64_t fraction = x.word >> 8;
    const bool negative = (fraction >> 39) != 0;
    const std::uint64_t significand = (fraction & ((std::uint64_t{1} << 39) - 1)) | std::uint64_t{1} << 39;
    const double magnitude = std::ldexp(static_cast<double>(significand), e - 129 - 39);
    return negative ? -magnitude : magnitude;
}

template <class To, class From, class Convert>
table<To> converted(const table<From>& values, Convert convert) {
    table<To> result{};
    for (std::size_t i = 0; i < table_size; ++i) result[i] = convert(values[i]);
    return result;
}

// One table per operation, shared by the three columns.
struct operand_set {
    table<console::Real6> left = random_reals(100, 160, false, 1);  // about 2^-29 to 2^31
    table<console::Real6> right = random_reals(100, 160, false, 2);
    table<console::Real6> roots = random_reals(1, 255, true, 3);     // the whole positive range
    table<console::Real6> angles = random_reals(110, 136, false, 4);  // up to 256 radians
    table<console::Real6> rounded = random_reals(100, 159, false, 5);  // within 32 bits
    table<console::Real6> printed = printed_reals(6);
    table<std::int32_t> integers = random_integers(7);
};

}  // namespace bench
