/*
 * Draws random Real6 operands weighted toward the shapes where rounding, carries and exponent
 * limits matter. any and near choose an exponent and pass it to with_exponent, which adds a
 * patterned fraction and a random sign. All draws advance one engine, so the order of calls
 * decides the sequence.
 */
#include "operands.h"

#include "exact.h"

#include <algorithm>
#include <cstdlib>

namespace real_test {

using console::Real6;

long property_iterations() {
    const char* text = std::getenv("REAL6_PROPERTY_ITERATIONS");
    if (text == nullptr) return 20000;
    // Text without a leading number parses as 0 and so falls back to the default.
    const long n = std::strtol(text, nullptr, 10);
    return n > 0 ? n : 20000;
}

std::uint64_t operand_source::fraction() {
    constexpr std::uint64_t all = (std::uint64_t{1} << 39) - 1;
    const std::uint64_t random = engine_() & all;
    switch (uniform(0, 9)) {
        case 0: return 0;                                          // a power of two
        case 1: return all;                                        // all ones: rounding carries
        case 2: return random & ~((std::uint64_t{1} << 24) - 1);   // small integers' shape
        case 3: return std::uint64_t{1} << uniform(0, 38);         // one bit
        case 4: return all >> uniform(0, 38);                      // a run of low ones
        case 5: return all & ~(all >> uniform(1, 39));             // a run of high ones
        default: return random;
    }
}

Real6 operand_source::with_exponent(int exponent) {
    // The 39-bit fraction lands in bits 8 to 46, leaving the sign bit clear.
    Real6 x{std::uint64_t{static_cast<std::uint8_t>(exponent)} | (fraction() & 0xFF'FFFF'FFFF) << 8};
    if (uniform(0, 1) == 1) x = Real6{x.word | sign_bit};
    return x;
}

Real6 operand_source::any() {
    static constexpr int boundary[] = {1, 2, 40, 41, 64, 127, 128, 129, 130, 168, 192, 254, 255};
    switch (uniform(0, 19)) {
        case 0: return Real6{};
        case 1:
        case 2:
        case 3: return with_exponent(boundary[uniform(0, static_cast<int>(std::size(boundary)) - 1)]);
        default: return with_exponent(uniform(1, 255));
    }
}

Real6 operand_source::near(Real6 x, int spread) {
    const int exponent = exponent_byte(x) == 0 ? uniform(1, 255) : exponent_byte(x) + uniform(-spread, spread);
    // Without the clamp, 254 + 5 = 259 would be cut to exponent byte 3.
    return with_exponent(std::clamp(exponent, 1, 255));
}

}  // namespace real_test
