// The steps both directions of the decimal conversion share, private to the real leaf:
// times ten, the table of powers and the scaling by a power of ten.
#include <console/real6.h>
#include <console/real_text.h>
#include <gtest/gtest.h>

#include <random>

#include "exact_reals.h"
#include "real/real_pow10.h"

namespace {

using namespace console;
using namespace real_text_test;

using real_test::largest;
using real_test::smallest;

// The steps on words, seen as results of Real6 values.
real_result times_ten(Real6 x) { return real_internal::result_of(real_internal::times_ten_word(real_internal::word_of(x))); }

real_result scale_pow10(Real6 x, int m) {
    return real_internal::result_of(real_internal::scale_pow10_word(real_internal::word_of(x), m));
}

TEST(ExactReals, AgreeWithIntegerConversion) {
    for (std::int32_t n : {1, -1, 10, 32767, -32768, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(integer(n), real_from_integer(n)) << n;
    }
}

// An integer below 2^40 as a word and unpacked, and a 32-bit one as either type: the
// same value on every width, at both ends of each.
TEST(IntegerWords, AgreeOnEveryWidth) {
    using real_internal::value_of_integer;
    using real_internal::word_of_integer;
    std::mt19937_64 random(29);
    for (int width = 0; width <= 40; ++width) {
        const std::uint64_t low = width == 0 ? 0 : std::uint64_t{1} << (width - 1), high = (std::uint64_t{1} << width) - 1;
        for (const std::uint64_t n : {low, high, low | (random() & high)}) {
            ASSERT_EQ(word_of_integer(n), real_internal::word_of_value(value_of_integer(n))) << n;
            if (width <= 32) {
                ASSERT_EQ(word_of_integer(static_cast<std::uint32_t>(n)), word_of_integer(n)) << n;
            }
        }
    }
}

TEST(TimesTen, Table) {
    const struct {
        Real6 x;
        real_result expected;
        const char* why;
    } cases[] = {
        {Real6{}, {Real6{}, error_code::none}, "zero stays zero"},
        {integer(1), {integer(10), error_code::none}, "1.25 × 8"},
        {integer(7), {integer(70), error_code::none}, "1.75 × 1.25 carries out of 48 bits: exponent raised by 4"},
        {ratio(1, 10), {integer(1), error_code::none}, "the nearest 0.1, times ten, rounds to exactly 1"},
        {real_from_bytes({0x81, 0x02, 0, 0, 0, 0}), {real_from_bytes({0x84, 0x03, 0, 0, 0, 0x20}), error_code::none},
         "1 + 2^-38: an exact half in the guard bits rounds up"},
        {real_from_bytes({0xFC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}), {largest, error_code::none},
         "the largest value whose tenfold is in range: exactly the largest Real6"},
        {real_from_bytes({0xFC, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), {Real6{}, error_code::real_overflow}, "one unit more: overflow"},
        {real_from_bytes({0xFD, 0, 0, 0, 0, 0}), {Real6{}, error_code::real_overflow}, "exponent byte 253 + 3 is beyond 255"},
    };
    for (const auto& c : cases) {
        real_result r = times_ten(c.x);
        EXPECT_EQ(r.error, c.expected.error) << testing::PrintToString(c.x) << ": " << c.why;
        if (c.expected.error == error_code::none) {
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
        x = real_test::magnitude_of(x);
        if (real_test::exponent_byte(x) == 0) x = Real6{};
        real_result ours = times_ten(x);
        real_result product = real_mul_core(x, ten);
        ASSERT_EQ(ours.error, product.error) << testing::PrintToString(x);
        if (ours.error == error_code::none) {
            ASSERT_EQ(ours.value, product.value) << testing::PrintToString(x);
        }
    }
}

TEST(Pow10Table, EachEntryIsTheNearestToItsPower) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(real_internal::real_of_word(real_internal::pow10_words[i]), nearest_real(power_of_ten(4 * i)))
            << "10^" << 4 * i;
    }
}

// A multiple m × 10^n that a Real6 holds exactly, n ≤ 17: m × 5^n below 2^40. Its quotient
// by 10^n is exactly m: no fraction lies between the true quotient and the integer below
// it.
Real6 exact_multiple_of_power(std::mt19937_64& random, int n) {
    const auto five_to_the_n = static_cast<std::uint64_t>(power_of_ten(n) >> n);
    const std::uint64_t m = 1 + random() % ((std::uint64_t{1} << 40) / five_to_the_n);
    return nearest_real(power_of_ten(n) * m);
}

// The division by a power is the core division by the table's power: its bits for every
// power and any dividend, exact quotients among them.
TEST(ScalePow10Property, DivisionByAPowerIsTheCoreDivision) {
    std::mt19937_64 random(11);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        const int exact_n = 1 + static_cast<int>(i / 2 % 17);
        const Real6 x = i % 2 == 0 ? random_real(random) : exact_multiple_of_power(random, exact_n);
        const int n = i % 2 == 0 ? 1 + static_cast<int>(i / 2 % 38) : exact_n;
        const real_internal::real_word power = real_internal::scaling_power(n);
        const real_result expected = real_internal::result_of(real_internal::div_words(real_internal::word_of(x), power));
        const real_result scaled = scale_pow10(x, -n);
        ASSERT_EQ(scaled.error, expected.error) << testing::PrintToString(x) << " / 10^" << n;
        ASSERT_EQ(scaled.value, expected.value) << testing::PrintToString(x) << " / 10^" << n;
    }
}

TEST(ScalePow10, Table) {
    const struct {
        Real6 x;
        std::int16_t m;
        real_result expected;
        const char* why;
    } cases[] = {
        {integer(1), 16, {nearest_real(power_of_ten(16)), error_code::none}, "an exact entry"},
        {integer(1), 17, {nearest_real(power_of_ten(17)), error_code::none}, "5^17 still has 40 bits: exact"},
        {integer(-3), 2, {integer(-300), error_code::none}, "the sign stays"},
        {integer(10000000000), -10, {integer(1), error_code::none}, "division by an exact power"},
        {ratio(7, 3), 0, {ratio(7, 3), error_code::none}, "10^0 changes nothing"},
        {Real6{}, 38, {Real6{}, error_code::none}, ""},
        {integer(1), 39, {Real6{}, error_code::real_overflow}, "beyond the reach of the table"},
        {integer(1), -39, {Real6{}, error_code::real_overflow}, ""},
        {largest, 1, {Real6{}, error_code::real_overflow}, "overflow in the multiplication"},
        {smallest, -1, {Real6{}, error_code::none}, "underflow gives zero, no failure"},
    };
    for (const auto& c : cases) {
        real_result r = scale_pow10(c.x, c.m);
        EXPECT_EQ(r.error, c.expected.error) << testing::PrintToString(c.x) << " m " << c.m << ": " << c.why;
        if (c.expected.error == error_code::none) {
            EXPECT_EQ(r.value, c.expected.value) << c.why;
        }
    }
}

}  // namespace
