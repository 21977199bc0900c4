// The square root, sine and cosine against their listed byte strings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/checked.h"
#include "console/real_functions.h"
#include "exact.h"
#include "exact_root.h"
#include "operands.h"
#include "real_print.h"
#include "values.h"

namespace {

using namespace console;
using real_test::bytes;

using real_test::zero;
const Real6 pi = bytes("82 21 A2 DA 0F 49");
const Real6 half_pi = bytes("81 21 A2 DA 0F 49");
const Real6 minus_half_pi = bytes("81 21 A2 DA 0F C9");

TEST(RealSqrt, GivesTheListedRoots) {
    EXPECT_EQ(real_sqrt(zero), zero);
    EXPECT_EQ(real_sqrt(real_from_integer(4)), real_from_integer(2));
    EXPECT_EQ(real_sqrt(real_from_integer(25)), real_from_integer(5));
    EXPECT_EQ(real_sqrt(real_from_integer(2)), bytes("81 FA 33 F3 04 35"));
    EXPECT_EQ(real_sqrt(real_from_integer(3)), bytes("81 C3 42 D7 B3 5D")) << "one unit above the nearest";
    EXPECT_EQ(real_sqrt_core(real_from_integer(-1)).error, error_code::invalid_operation);
}

TEST(RealSqrt, EndsForEveryExponent) {
    real_test::operand_source source(3);
    for (int e = 1; e <= 255; ++e) {
        Real6 x = source.with_exponent(e);
        x = real_test::magnitude_of(x);
        // The root's power of two is half of x's, give or take one.
        const int twice_root_power = 2 * (real_test::exponent_byte(real_sqrt(x)) - 129), power = e - 129;
        EXPECT_LE(std::abs(twice_root_power - power), 2) << e;
    }
}

// The root is the fixed Newton iteration in the core operations, step for step, however
// the library computes it: start from x with its exponent halved, take g = (x/g + g)/2
// (the halving on the exponent byte), stop once a step moves g below 2^-20 of g.
Real6 newton_root(Real6 x) {
    const int estimate_exponent = 128 + ((real_test::exponent_byte(x) - 128) >> 1);
    Real6 g = real_test::with_exponent_byte(x, estimate_exponent);
    for (;;) {
        Real6 s = real_add_core(real_div_core(x, g).value, g).value;
        s = real_test::with_exponent_byte(s, real_test::exponent_byte(s) - 1);
        const Real6 step = real_sub_core(s, g).value;
        g = s;
        if (real_test::exponent_byte(step) < estimate_exponent - 20) return g;
    }
}

TEST(RealSqrt, IsTheNewtonIterationInCoreOperations) {
    real_test::operand_source source(11);
    for (long i = 0; i < real_test::property_iterations(); ++i) {
        Real6 x = source.any();
        x = real_test::magnitude_of(x);
        if (real_test::exponent_byte(x) == 0) continue;
        ASSERT_EQ(real_sqrt(x), newton_root(x)) << testing::PrintToString(x);
    }
}

// The library finds most roots from the exact root r + f (r its first 40 bits, f the rest
// in units of the last) and leaves only f in [1/16, 1/4) to the iteration; each class of
// f, at every exponent, must give the iteration's root: the rule's checks at the edges of
// the band, the carry of the largest significand, the exact roots of squares.
enum class root_class { below_sixteenth, band, quarter_to_half, half_and_above };

// N = M·2^t for x's significand M, t of x's exponent's parity, so that √N is in [2^39, 2^40).
root_class class_of(Real6 x) {
    const std::uint64_t m = (x.word >> 8 & ((std::uint64_t{1} << 39) - 1)) | std::uint64_t{1} << 39;
    const int t = real_test::exponent_byte(x) % 2 == 1 ? 39 : 40;
    const real_test::exact_root e = real_test::exact_root_of(m, t);
    const std::uint64_t r = e.root, n = e.remainder;
    // f < a/b ⇔ b²(N − r²) < 2rab + a²
    if (256 * n < 32 * r + 1) return root_class::below_sixteenth;
    if (16 * n < 8 * r + 1) return root_class::band;
    if (4 * n < 4 * r + 1) return root_class::quarter_to_half;
    return root_class::half_and_above;
}

TEST(RealSqrt, GivesTheIterationsRootInEveryClassOfOperand) {
    real_test::operand_source source(12);
    long seen[4] = {};
    for (long i = 0; i < 4 * real_test::property_iterations(); ++i) {
        const Real6 x = real_test::magnitude_of(source.with_exponent(source.uniform(1, 255)));
        ++seen[static_cast<int>(class_of(x))];
        ASSERT_EQ(real_sqrt(x), newton_root(x)) << testing::PrintToString(x);
    }
    for (const long n : seen) EXPECT_GT(n, real_test::property_iterations() / 10) << "a class of operand barely drawn";
    for (int e = 1; e <= 255; ++e) {
        const Real6 extremes[] = {
            Real6{0x7FFF'FFFF'FF00 | static_cast<std::uint64_t>(e)},  // the largest significand: its root carries
            Real6{static_cast<std::uint64_t>(e)},                     // a power of two
            Real6{0x7FFF'FFFF'FE00 | static_cast<std::uint64_t>(e)},
            Real6{0x0000'0000'0100 | static_cast<std::uint64_t>(e)},
        };
        for (const Real6 x : extremes) ASSERT_EQ(real_sqrt(x), newton_root(x)) << testing::PrintToString(x);
    }
    for (std::int32_t k = 1; k < 1'000'000; k += k / 64 + 1) {
        const Real6 square = real_mul_core(real_from_integer(k), real_from_integer(k)).value;
        ASSERT_EQ(real_sqrt(square), newton_root(square)) << k;
    }
}

TEST(RealCos, GivesTheListedValues) {
    struct row {
        Real6 x;
        const char* expected;
        const char* why;
    };
    const row rows[] = {
        {zero, "80 FA FF FF FF 7F", "just below 1"},
        {half_pi, "00 00 00 00 00 00", "half pi"},
        {minus_half_pi, "00 00 00 00 00 00", "minus half pi"},
        {pi, "80 F9 FF FF FF FF", "pi"},
        {real_from_integer(1), "80 A8 7D 40 51 0A", "1"},
        {real_from_integer(-1), "80 A6 7D 40 51 0A", "-1: not symmetric"},
        {real_from_integer(100), "80 26 FB ED C0 5C", "100"},
        {real_from_integer(-100), "80 89 FB ED C0 5C", "-100"},
        {real_test::nearest({false, real_test::wide(10000000000000u), 0}, real_test::underflow_check::after_rounding).value,
         "00 00 00 00 00 00", "10^13: no fraction of a turn left"},
    };
    for (const row& r : rows) EXPECT_EQ(real_cos(r.x), bytes(r.expected)) << r.why;
}

TEST(RealCos, LosesPrecisionForLargeArguments) {
    // The cosine of 1000 lies near 0.5623790756, 7·10^-10 below the true 0.56237907629.
    const auto value = real_test::exact_value(real_cos(real_from_integer(1000)));
    const auto low = real_test::exact_value(real_test::nearest_ratio(56237907555, 100000000000));
    const auto high = real_test::exact_value(real_test::nearest_ratio(56237907565, 100000000000));
    EXPECT_EQ(real_test::exact_compare(low, value), std::strong_ordering::less);
    EXPECT_EQ(real_test::exact_compare(value, high), std::strong_ordering::less);
}

TEST(RealSin, GivesTheListedValues) {
    EXPECT_EQ(real_sin(real_from_integer(1)), bytes("80 48 78 A4 6A 57"));
    EXPECT_EQ(real_sin(pi), zero);
    EXPECT_EQ(real_sin(zero), zero);
    // The series would not change anything below 2^-20; the argument comes back as it is.
    for (const char* x : {"6B FF FF FF FF 7F", "6B 12 34 56 78 9A", "01 00 00 00 00 80", "00 12 34 56 78 9A"}) {
        EXPECT_EQ(real_sin(bytes(x)), bytes(x)) << x;
    }
}

// The sine and cosine are fixed sequences of core operations, step for step, however the
// library computes them: the whole turns taken off, a negative angle turned positive, the
// half and quarter turns folded, the series in nested form, the sign of the half turn.
Real6 sign_inverted(Real6 x) { return real_sub_core(zero, x).value; }  // zero − x: x with its sign bit inverted
bool below(Real6 x, Real6 y) { return real_compare(x, y) == real_order::less; }

Real6 sine_in_core_operations(Real6 x) {
    const Real6 two_pi = bytes("83 21 A2 DA 0F 49"), one = bytes("81 00 00 00 00 00");
    const Real6 coefficients[7] = {bytes("58 9D 39 9F 3F D7"), bytes("60 43 9D 30 92 30"), bytes("67 AA 3F 28 32 D7"),
                                   bytes("6E B6 2A 1D EF 38"), bytes("74 0D D0 00 0D D0"), bytes("7A 88 88 88 88 08"),
                                   bytes("7E AB AA AA AA AA")};
    if (real_test::exponent_byte(x) < 108) return x;
    const Real6 magnitude = below(x, zero) ? sign_inverted(x) : x;
    if (!below(magnitude, two_pi)) x = real_mul_core(real_frac(real_div_core(x, two_pi).value), two_pi).value;
    if (below(x, zero)) x = real_add_core(x, two_pi).value;
    const bool half_turn = !below(x, pi);
    if (half_turn) x = real_sub_core(x, pi).value;
    if (!below(x, half_pi)) x = real_add_core(below(x, zero) ? x : sign_inverted(x), pi).value;
    if (real_test::exponent_byte(x) >= 108) {
        const Real6 y = real_mul_core(x, x).value;
        Real6 s = real_mul_core(coefficients[0], y).value;
        for (int k = 1; k < 7; ++k) s = real_mul_core(real_add_core(s, coefficients[k]).value, y).value;
        x = real_mul_core(real_add_core(s, one).value, x).value;
    }
    if (half_turn && real_test::exponent_byte(x) != 0) x = sign_inverted(x);
    return x;
}

Real6 cosine_in_core_operations(Real6 x) {
    Real6 t = real_add_core(x, minus_half_pi).value;
    if (real_test::exponent_byte(t) != 0) t = sign_inverted(t);
    return sine_in_core_operations(t);
}

TEST(RealSinCos, AreTheSeriesInCoreOperations) {
    real_test::operand_source source(17);
    for (long i = 0; i < real_test::property_iterations(); ++i) {
        // Mostly arguments of a few turns at most, where every step has work to do.
        const Real6 x = i % 4 == 0 ? source.any() : source.with_exponent(source.uniform(100, 140));
        ASSERT_EQ(real_test::hex_digits(real_sin(x)), real_test::hex_digits(sine_in_core_operations(x)))
            << "sin " << real_test::hex_digits(x);
        ASSERT_EQ(real_test::hex_digits(real_cos(x)), real_test::hex_digits(cosine_in_core_operations(x)))
            << "cos " << real_test::hex_digits(x);
    }
    for (const Real6 x : {zero, pi, half_pi, minus_half_pi, sign_inverted(pi), real_mul_core(pi, bytes("82 00 00 00 00 00")).value}) {
        EXPECT_EQ(real_test::hex_digits(real_sin(x)), real_test::hex_digits(sine_in_core_operations(x)));
        EXPECT_EQ(real_test::hex_digits(real_cos(x)), real_test::hex_digits(cosine_in_core_operations(x)));
    }
}

}  // namespace
