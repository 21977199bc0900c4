// Seeded random operands that cross boundary exponents with significand patterns, and the
// number of them a property test draws (REAL6_PROPERTY_ITERATIONS, default small).
#pragma once

#include <cstdint>
#include <random>

#include "console/real6.h"

namespace real_test {

long property_iterations();

class operand_source {
public:
    explicit operand_source(std::uint64_t seed) : engine_(seed) {}

    // Any Real6 the operations can produce, zero (six zero bytes) included.
    console::Real6 any();
    // A non-zero operand whose exponent byte lies within `spread` of x's, clamped to 1..255.
    console::Real6 near(console::Real6 x, int spread);
    console::Real6 with_exponent(int exponent);

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

private:
    std::uint64_t fraction();
    std::mt19937_64 engine_;
};

}  // namespace real_test
