// The shared steps of both directions: times_ten, the table of powers and scale_pow10.
#include <console/real6.h>
#include <console/real_text.h>
#include <gtest/gtest.h>

#include <random>

#include "exact_reals.h"

namespace {

using namespace console;
using namespace real_text_test;

using real_test::largest;
using real_test::smallest;

TEST(ExactReals, AgreeWithIntegerConversion) {
    for (std::int32_t n : {1, -1, 10, 32767, -32768, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(integer(n), real_from_integer(n)) << n;
    }
}

TEST(TimesTen, Table) {
    const struct {
        Real6 x;
        real_flagged expected;
        const char* why;
    } cases[] = {
        {Real6{}, {Real6{}, false}, "zero stays zero"},
        {integer(1), {integer(10), false}, "1.25 × 8"},
        {integer(7), {integer(70), false}, "1.75 × 1.25 carries out of 48 bits: exponent raised by 4"},
        {ratio(1, 10), {integer(1), false}, "the nearest 0.1, times ten, rounds to exactly 1"},
        {Real6{{0x81, 0x02, 0, 0, 0, 0}}, {Real6{{0x84, 0x03, 0, 0, 0, 0x20}}, false},
         "1 + 2^-38: an exact half in the guard bits rounds up"},
        {Real6{{0xFC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}}, {largest, false},
         "the largest value whose tenfold is in range: exactly the largest Real6"},
        {Real6{{0xFC, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}}, {Real6{}, true}, "one unit more: overflow"},
        {Real6{{0xFD, 0, 0, 0, 0, 0}}, {Real6{}, true}, "exponent byte 253 + 3 is beyond 255"},
    };
    for (const auto& c : cases) {
        real_flagged r = times_ten(c.x);
        EXPECT_EQ(r.overflow, c.expected.overflow) << testing::PrintToString(c.x) << ": " << c.why;
        if (!c.expected.overflow) {
            EXPECT_EQ(r.value, c.expected.value) << c.why;
        }
    }
}

// Both form the exact tenfold and round it to nearest on the first guard bit, halves
// away from zero (for a non-negative value: up), and both fail beyond exponent byte 255.
TEST(TimesTenProperty, SameAsTheCoreMultiplicationByTen) {
    std::mt19937_64 random(10);
    const Real6 ten = integer(10);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        Real6 x = random_real(random);
        x.bytes[5] &= 0x7F;
        if (x.bytes[0] == 0) x = Real6{};
        real_flagged ours = times_ten(x);
        real_flagged product = real_mul_core(x, ten);
        ASSERT_EQ(ours.overflow, product.overflow) << testing::PrintToString(x);
        if (!ours.overflow) {
            ASSERT_EQ(ours.value, product.value) << testing::PrintToString(x);
        }
    }
}

TEST(Pow10Table, EachEntryIsTheNearestToItsPower) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pow10_table[i], nearest_real(power_of_ten(4 * i))) << "10^" << 4 * i;
    }
}

TEST(ScalePow10, Table) {
    const struct {
        Real6 x;
        std::int16_t m;
        real_flagged expected;
        const char* why;
    } cases[] = {
        {integer(1), 16, {nearest_real(power_of_ten(16)), false}, "an exact entry"},
        {integer(1), 17, {nearest_real(power_of_ten(17)), false}, "5^17 still has 40 bits: exact"},
        {integer(-3), 2, {integer(-300), false}, "the sign stays"},
        {integer(10000000000), -10, {integer(1), false}, "division by an exact power"},
        {ratio(7, 3), 0, {ratio(7, 3), false}, "10^0 changes nothing"},
        {Real6{}, 38, {Real6{}, false}, ""},
        {integer(1), 39, {Real6{}, true}, "beyond the reach of the table"},
        {integer(1), -39, {Real6{}, true}, ""},
        {largest, 1, {Real6{}, true}, "overflow in the multiplication"},
        {smallest, -1, {Real6{}, false}, "underflow gives zero, no failure"},
    };
    for (const auto& c : cases) {
        real_flagged r = scale_pow10(c.x, c.m);
        EXPECT_EQ(r.overflow, c.expected.overflow) << testing::PrintToString(c.x) << " m " << c.m << ": " << c.why;
        if (!c.expected.overflow) {
            EXPECT_EQ(r.value, c.expected.value) << c.why;
        }
    }
}

}  // namespace
