// Tables of the arithmetic's boundary cases; the byte strings are the ground truth.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>

#include "console/checked.h"
#include "console/real6.h"
#include "exact.h"
#include "real_print.h"
#include "values.h"

namespace {

using namespace console;
using namespace real_test;

TEST(RealFromInteger, GivesTheListedBytes) {
    struct row {
        std::int32_t n;
        const char* expected;
    };
    // The first byte is the exponent plus 129, and the last byte holds the sign in bit 7 above the
    // top fraction bits; the leading 1 is not stored. So 10 = 1.25 × 2^3 gives 84, and its
    // fraction .25 gives 20 in the last byte.
    const row rows[] = {
        {0, "00 00 00 00 00 00"},           {1, "81 00 00 00 00 00"},
        {-1, "81 00 00 00 00 80"},          {10, "84 00 00 00 00 20"},
        {32767, "8F 00 00 00 FE 7F"},       {-32768, "90 00 00 00 00 80"},
        {-2147483647 - 1, "A0 00 00 00 00 80"}, {2147483647, "9F 00 FE FF FF 7F"},
    };
    for (const row& r : rows) EXPECT_EQ(real_from_integer(r.n), bytes(r.expected)) << r.n;
}

// Operands and result are written as bytes, exponent byte first, so a row pins the exact
// representation and not just the numeric value; `why` is printed when the row fails.
struct binary_row {
    const char* x;
    const char* y;
    const char* expected;
    const char* why;
};

TEST(RealAdd, KeepsOrDropsTheSmallOperandByExponentDistance) {
    // The last place of 1 is worth 2^-39, so 2^-40 is exactly half of it and rounds up to 81 01.
    // One place lower the operand has no effect at all.
    const binary_row rows[] = {
        {"81 00 00 00 00 00", "59 00 00 00 00 00", "81 01 00 00 00 00", "2^-40, 40 places below, still counts"},
        {"81 00 00 00 00 00", "58 00 00 00 00 00", "81 00 00 00 00 00", "2^-41, 41 places below, is ignored"},
        {"8B 24 80 9D 3F 15", "63 F4 00 4C E7 80", "8B 24 80 9D 3F 15",
         "the small operand's 8 leading bits reach the guard bits as an exact half, rounded away"},
        {"81 00 00 00 00 00", "81 00 00 00 00 80", "00 00 00 00 00 00", "x + (-x) is six zero bytes"},
        {"81 00 00 00 00 00", "81 00 00 00 00 00", "82 00 00 00 00 00", "the carry out renormalises"},
        {"00 11 22 33 44 55", "00 00 00 00 00 00", "00 11 22 33 44 55", "a zero y leaves x as it is"},
        {"00 00 00 00 00 00", "83 12 34 56 78 9A", "83 12 34 56 78 9A", "a zero x gives y as it is"},
        {"02 00 00 00 00 00", "01 00 00 00 00 80", "01 00 00 00 00 00", "2^-127 − 2^-128 is the smallest"},
        {"01 01 00 00 00 00", "01 00 00 00 00 80", "00 00 00 00 00 00",
         "a difference below the smallest value is zero"},
    };
    // The error must be none in the underflow row too: a difference too small to represent becomes
    // zero silently.
    for (const binary_row& r : rows) {
        const real_result sum = real_add_core(bytes(r.x), bytes(r.y));
        EXPECT_EQ(sum.error, error_code::none) << r.why;
        EXPECT_EQ(sum.value, bytes(r.expected)) << r.why;
    }
}

// The exponents 8B and 63 are 40 apart, so just the 8 leading bits of y, 10000000, reach the guard
// bits. They read as exactly half a unit, and x minus half a unit rounds back up to x. The dropped
// bits make y slightly larger than that, so the exact difference rounds down to 23.
TEST(RealAdd, DroppedBitsCanMissTheNearestValue) {
    const Real6 x = bytes("8B 24 80 9D 3F 15"), y = bytes("63 F4 00 4C E7 80");
    const auto exact = exact_sum(exact_value(x), exact_value(y));
    EXPECT_EQ(real_test::nearest(exact, real_test::underflow_check::before_rounding).value,
              bytes("8B 23 80 9D 3F 15"));
    // This pins the deviation on purpose: an addition that took account of the dropped bits would
    // be closer to the exact sum and would still fail here.
    EXPECT_NE(real_add_core(x, y).value, bytes("8B 23 80 9D 3F 15"));
}

// A Real6 from its parts, through its printed bytes: exponent byte, 39 fraction bits, sign.
Real6 real_of_parts(int exponent, std::uint64_t fraction, bool negative) {
    // Twelve hex digits and the terminator that the last snprintf writes.
    char hex[13];
    // The exponent takes bits 0 to 7, the fraction bits 8 to 46 and the sign bit 47. The mask
    // keeps a long fraction out of the sign bit, but the exponent is not masked, so callers must
    // pass 0 to 255.
    const std::uint64_t word = (negative ? std::uint64_t{1} << 47 : 0) | (fraction & ((std::uint64_t{1} << 39) - 1)) << 8 |
                               static_cast<std::uint64_t>(exponent);
    // The low byte is printed first, which puts the exponent in front; each terminator is
    // overwritten by the next pair of digits. For example, exponent 0x84 with fraction 2^37 prints
    // 840000000020, the bytes of 10.
    for (int i = 0; i < 6; ++i) std::snprintf(hex + 2 * i, 3, "%02X", static_cast<unsigned>(word >> (8 * i) & 0xFF));
    return bytes(hex);
}

// The sum as the arithmetic defines it, from the exact reference: the smaller operand is
// cut to the larger one's 48-bit window (40 significand bits and 8 guard bits), the bits
// that leave the window dropped, and the exact sum of what is left rounded once.
rounded documented_sum(Real6 x, Real6 y) {
    // A zero exponent byte alone makes an operand zero, whatever the other bytes hold. Testing y
    // first matters when both are zero: x comes back with its own bytes, as the table above
    // expects of 00 11 22 33 44 55.
    if (real_test::exponent_byte(y) == 0) return {x, false};
    if (real_test::exponent_byte(x) == 0) return {y, false};
    const bool x_big = real_test::exponent_byte(x) >= real_test::exponent_byte(y);
    const Real6 big = x_big ? x : y, small = x_big ? y : x;
    const int d = real_test::exponent_byte(big) - real_test::exponent_byte(small);
    // At distance 40 the small operand's leading bit still lands on the top guard bit, worth half
    // a unit of the larger one. From 41 on it is ignored entirely, even though some of its bits
    // would still fall inside the guard bits.
    if (d >= 41) return {big, false};
    exact cut = exact_value(small);
    // Shifting left by 8 makes room for the guard bits and shifting right by d aligns the operand
    // with the larger one, losing the bits below the window. With d = 40, 8 of the 40 significand
    // bits remain.
    cut.magnitude = cut.magnitude.shifted_left(8).shifted_right(d);
    // The unit of the window's lowest bit: 129 for the exponent bias, 39 for the fraction bits and
    // 8 for the guard bits make 176. For a larger exponent byte of 8B (139) the unit is 2^-37, so
    // a kept 10000000 is worth 2^-30.
    cut.scale = real_test::exponent_byte(big) - 176;
    return nearest(exact_sum(exact_value(big), cut), underflow_check::before_rounding);
}

testing::AssertionResult as_documented(real_result actual, rounded expected, Real6 x, const char* operation, Real6 y) {
    const error_code expected_error = expected.overflow ? error_code::real_overflow : error_code::none;
    // After an overflow just the error is compared, because the value is then not part of what is
    // expected.
    if (actual.error != expected_error || (!expected.overflow && !(actual.value == expected.value))) {
        return testing::AssertionFailure() << hex_digits(x) << " " << operation << " " << hex_digits(y) << " gave "
                                           << hex_digits(actual.value) << " error " << error_number(actual.error)
                                           << ", expected " << hex_digits(expected.value) << " error "
                                           << error_number(expected_error);
    }
    return testing::AssertionSuccess();
}

// Where the smaller operand stops mattering: exponent distances around the width of the
// significand, for both signs of either operand, with operands at and just below powers
// of two, where a difference loses its leading bit and a sum carries into the next one.
TEST(RealAdd, AtDistancesAroundTheSignificandWidthIsTheCutOperandRounded) {
    const std::uint64_t all_ones = (std::uint64_t{1} << 39) - 1;
    const std::uint64_t big_fractions[] = {0, 1, all_ones, all_ones - 1, std::uint64_t{1} << 38};
    const std::uint64_t small_fractions[] = {0, 1, all_ones, std::uint64_t{1} << 38, 0x2AAAAAAAAA};
    // 0xFF lets a carry run into overflow, and 0x30 is low but still leaves the smaller operand an
    // exponent byte of at least 4 at distance 44, so it never turns into a zero.
    const int big_exponents[] = {0x81, 0xFF, 0x30};
    for (int big_exponent : big_exponents) {
        for (int d = 36; d <= 44; ++d) {
            for (std::uint64_t big_fraction : big_fractions) {
                for (std::uint64_t small_fraction : small_fractions) {
                    // Bit 0 of `signs` makes x negative and bit 1 makes y negative, which covers
                    // the four combinations.
                    for (int signs = 0; signs < 4; ++signs) {
                        const Real6 x = real_of_parts(big_exponent, big_fraction, (signs & 1) != 0);
                        const Real6 y = real_of_parts(big_exponent - d, small_fraction, (signs & 2) != 0);
                        // The same magnitude as y with the opposite sign, so that x - y can be
                        // checked against the documented sum of x and -y.
                        const Real6 minus_y = real_of_parts(big_exponent - d, small_fraction, (signs & 2) == 0);
                        ASSERT_TRUE(as_documented(real_add_core(x, y), documented_sum(x, y), x, "+", y));
                        // The expected value is again the sum of x and y: exchanging the operands
                        // must not change a bit.
                        ASSERT_TRUE(as_documented(real_add_core(y, x), documented_sum(x, y), y, "+", x));
                        ASSERT_TRUE(as_documented(real_sub_core(x, y), documented_sum(x, minus_y), x, "-", y));
                    }
                }
            }
        }
    }
}

TEST(RealSub, InvertsTheSignOfY) {
    const binary_row rows[] = {
        {"00 00 00 00 00 00", "83 12 34 56 78 1A", "83 12 34 56 78 9A", "zero minus y is y with its sign inverted"},
        {"83 12 34 56 78 1A", "00 00 00 00 00 00", "83 12 34 56 78 1A", "x minus zero is x"},
        {"83 12 34 56 78 1A", "83 12 34 56 78 1A", "00 00 00 00 00 00", "x − x is six zero bytes"},
        {"82 00 00 00 00 00", "81 00 00 00 00 00", "81 00 00 00 00 00", "2 − 1 renormalises"},
        {"81 00 00 00 00 00", "82 00 00 00 00 00", "81 00 00 00 00 80", "1 − 2 takes the larger's sign"},
    };
    // Inverting a sign touches only bit 7 of the last byte, as in 1A to 9A; equal operands must
    // still give a zero without a sign bit.
    for (const binary_row& r : rows) {
        const real_result difference = real_sub_core(bytes(r.x), bytes(r.y));
        EXPECT_EQ(difference.error, error_code::none) << r.why;
        EXPECT_EQ(difference.value, bytes(r.expected)) << r.why;
    }
}

// The core forms return the error beside the value, so overflow can be checked here without ending
// the process. Multiplying the largest value by one shows that reaching the limit is not itself an
// overflow.
TEST(RealOverflow, SetsTheFlagOfTheCoreForms) {
    EXPECT_EQ(real_add_core(largest, largest).error, error_code::real_overflow);
    EXPECT_EQ(real_sub_core(largest, minus_largest).error, error_code::real_overflow);
    EXPECT_EQ(real_mul_core(largest, two).error, error_code::real_overflow);
    EXPECT_EQ(real_div_core(largest, half).error, error_code::real_overflow);
    EXPECT_EQ(real_mul_core(largest, one).error, error_code::none);
    // Half a unit in the last place, 40 places below, rounds the largest value out of range;
    // 41 places below it is ignored.
    EXPECT_EQ(real_add_core(largest, bytes("D7 00 00 00 00 00")).error, error_code::real_overflow);
    EXPECT_EQ(real_add_core(largest, bytes("D6 00 00 00 00 00")).error, error_code::none);
}

// The smallest value has exponent byte 01, and halving it would need 00, which means zero. The
// checked forms are called as well, because they must return that zero instead of ending the
// program.
TEST(RealUnderflow, GivesZeroWithoutAnError) {
    EXPECT_EQ(real_mul_core(smallest, half).value, zero);
    EXPECT_EQ(real_mul_core(smallest, half).error, error_code::none);
    EXPECT_EQ(real_div_core(smallest, two).value, zero);
    EXPECT_EQ(real_div_core(smallest, two).error, error_code::none);
    EXPECT_EQ(real_mul(smallest, half), zero);
    EXPECT_EQ(real_div(smallest, two), zero);
    // (2^39 + 1)(2^40 − 2) = 2^79 − 2: exponent 0 until the rounding carry lifts it into range.
    EXPECT_EQ(real_mul_core(bytes("01 01 00 00 00 00"), bytes("80 FE FF FF FF 7F")).value, smallest);
}

TEST(RealMulDiv, GiveTheListedBytes) {
    // In the first row 1.25 × 1.25 = 1.5625 and the exponents add to 3 + 3 = 6. That gives the
    // exponent byte 87, and the fraction .5625 gives 48 in the last byte.
    const binary_row products[] = {
        {"84 00 00 00 00 20", "84 00 00 00 00 20", "87 00 00 00 00 48", "10 × 10 = 100"},
        {"81 00 00 00 00 80", "82 00 00 00 00 00", "82 00 00 00 00 80", "the sign is the exclusive or"},
        {"00 00 00 00 00 00", "FF FF FF FF FF 7F", "00 00 00 00 00 00", "zero times anything is zero"},
    };
    for (const binary_row& r : products) EXPECT_EQ(real_mul_core(bytes(r.x), bytes(r.y)).value, bytes(r.expected)) << r.why;
    // The second divisor is -10, yet the zero quotient carries no sign bit.
    const binary_row quotients[] = {
        {"87 00 00 00 00 48", "84 00 00 00 00 20", "84 00 00 00 00 20", "100 / 10 = 10"},
        {"00 00 00 00 00 00", "84 00 00 00 00 A0", "00 00 00 00 00 00", "zero divided is zero"},
    };
    for (const binary_row& r : quotients) EXPECT_EQ(real_div_core(bytes(r.x), bytes(r.y)).value, bytes(r.expected)) << r.why;
    EXPECT_EQ(real_sqr(bytes("84 00 00 00 00 20")), bytes("87 00 00 00 00 48"));
}

TEST(RealCompare, OrdersBySignThenMagnitude) {
    struct row {
        const char* x;
        const char* y;
        real_order expected;
        const char* why;
    };
    // Where the signs differ they settle the order, even between two zeros, so a zero with its
    // sign bit set is less than a plain one. Between negative values the magnitude order is
    // reversed: -1 is greater than -2.
    const row rows[] = {
        {"81 00 00 00 00 00", "82 00 00 00 00 00", real_order::less, "exponent byte first"},
        {"81 00 00 00 00 80", "82 00 00 00 00 80", real_order::greater, "negative: exchanged"},
        {"81 01 00 00 00 00", "81 00 00 00 00 01", real_order::less, "the fraction from the top down"},
        {"81 00 00 00 00 80", "00 00 00 00 00 00", real_order::less, "negative below zero"},
        {"00 12 00 00 00 00", "00 00 34 00 00 00", real_order::equal, "zeros are equal whatever their bytes"},
        {"00 00 00 00 00 80", "00 00 00 00 00 00", real_order::less, "the sign bit decides before the zero rule"},
        {"FF FF FF FF FF 7F", "FF FF FF FF FF 7F", real_order::equal, "identical"},
    };
    for (const row& r : rows) EXPECT_EQ(real_compare(bytes(r.x), bytes(r.y)), r.expected) << r.why;
}

struct integer_row {
    Real6 x;
    std::int32_t expected;
    const char* why;
};

// Checked through the result first, so that a wrong error fails the row, not the process.
void expect_integers(std::span<const integer_row> rows, real_integer_result (*result_of)(Real6),
                     std::int32_t (*checked)(Real6, call_site)) {
    for (const integer_row& r : rows) {
        const real_integer_result result = result_of(r.x);
        EXPECT_EQ(result.error, error_code::none) << r.why;
        if (result.error == error_code::none) {
            // The call site is passed explicitly because a call through a function pointer cannot
            // use default arguments.
            EXPECT_EQ(checked(r.x, call_site::current()), r.expected) << r.why;
        }
    }
}

TEST(RealRound, GoesHalvesAwayFromZero) {
    // nearest_ratio takes a numerator and a denominator, so a value such as 2147483647.4 is given
    // in integers as 21474836474 / 10 and is not first rounded to a double.
    const integer_row rows[] = {
        {nearest_ratio(1, 2), 1, "0.5"},
        {nearest_ratio(3, 2), 2, "1.5"},
        {nearest_ratio(5, 2), 3, "2.5"},
        {nearest_ratio(-1, 2), -1, "-0.5"},
        {nearest_ratio(-5, 2), -3, "-2.5"},
        {nearest_ratio(49999, 100000), 0, "0.49999"},
        {nearest_ratio(27, 10), 3, "2.7"},
        {nearest_ratio(21474836474, 10), 2147483647, "2147483647.4"},
        {real_from_integer(-2147483647 - 1), -2147483647 - 1, "-2147483648 is in range"},
        {bytes("7F 00 00 00 00 00"), 0, "0.25: no half bit"},
        {zero, 0, "zero"},
    };
    expect_integers(rows, real_round_core, real_round);
}

TEST(RealTrunc, DropsTheFraction) {
    // The limits apply to the truncated value, so -2147483648.5 is accepted here and gives the
    // lowest integer, whereas rounding the same value fails in the next test.
    const integer_row rows[] = {
        {nearest_ratio(27, 10), 2, "2.7"},
        {nearest_ratio(-27, 10), -2, "-2.7"},
        {nearest_ratio(21474836479, 10), 2147483647, "2147483647.9"},
        {nearest_ratio(-42949672970, 20), -2147483647 - 1, "-2147483648.5"},
        {nearest_ratio(1, 2), 0, "0.5"},
    };
    expect_integers(rows, real_trunc_core, real_trunc);
}

// The range is judged on the rounded result: 2147483647.5 becomes 2147483648, one too many. The
// values near 2^32 matter because their low 32 bits look harmless: 2^32 - 1 would read as -1 and
// 2^32 as 0.
TEST(RealTruncRound, FailOutside32Bits) {
    EXPECT_EQ(real_round_core(nearest_ratio(4294967295, 2)).error, error_code::invalid_operation) << "2147483647.5";
    EXPECT_EQ(real_round_core(nearest_ratio(-4294967297, 2)).error, error_code::invalid_operation) << "-2147483648.5";
    EXPECT_EQ(real_round_core(nearest_ratio(10000000000, 1)).error, error_code::invalid_operation) << "10^10";
    EXPECT_EQ(real_trunc_core(nearest_ratio(4294967296, 1)).error, error_code::invalid_operation) << "2^32";
    EXPECT_EQ(real_trunc_core(nearest_ratio(4294967295, 1)).error, error_code::invalid_operation) << "2^32 − 1 fits 32 bits, not 31";
    EXPECT_EQ(real_trunc_core(nearest_ratio(2147483648, 1)).error, error_code::invalid_operation) << "2147483648";
    EXPECT_EQ(real_round_core(nearest_ratio(8589934591, 2)).error, error_code::invalid_operation) << "2^32 − 0.5 rounds to 2^32";
}

TEST(RealIntFrac, SplitAtTheBinaryPoint) {
    const Real6 x = nearest_ratio(-27, 10);
    EXPECT_EQ(real_int(x), real_from_integer(-2));
    // x is only the Real6 nearest to -2.7, so its fraction is not the Real6 nearest to -0.7. The
    // expected value is therefore x + 2, computed exactly from the bits that x really has.
    const auto exact_fraction = real_test::exact_sum(real_test::exact_value(x), real_test::exact_value(real_from_integer(2)));
    EXPECT_EQ(real_frac(x), real_test::nearest(exact_fraction, real_test::underflow_check::before_rounding).value);
    EXPECT_EQ(real_compare(real_frac(x), zero), real_order::less) << "the fraction keeps x's sign";
    EXPECT_EQ(real_int(nearest_ratio(9, 10)), zero) << "below 1";
    EXPECT_EQ(real_frac(real_from_integer(7)), zero) << "an integer has no fraction";
    EXPECT_EQ(real_int(largest), largest) << "no fraction bits at all";
    // Exponent byte A7 means 2^38, so the last of the 39 fraction bits is worth one half; clearing
    // it turns FF into FE.
    EXPECT_EQ(real_int(bytes("A7 FF FF FF FF 7F")), bytes("A7 FE FF FF FF 7F")) << "one fraction bit";
    EXPECT_EQ(real_int(bytes("81 FF FF FF FF 7F")), one) << "all but the leading bit";
}

}  // namespace
