// Properties of the arithmetic over seeded random operands, checked against the exact
// reference. REAL6_PROPERTY_ITERATIONS sets how many operands each property draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/real6.h"
#include "exact.h"
#include "operands.h"
#include "real_print.h"
#include "values.h"

namespace {

using namespace console;
using real_test::exact;
using real_test::exact_value;
using real_test::nearest;
using real_test::operand_source;
using real_test::property_iterations;
using real_test::rounded;
using real_test::underflow_check;

using real_test::zero;

bool negative(Real6 x) { return real_test::sign_of(x); }

// Leaves zero alone, since a negative zero would compare as less than zero in exact_compare.
exact minus(exact v) {
    if (!v.magnitude.is_zero()) v.negative = !v.negative;
    return v;
}

void expect_result(real_result actual, rounded expected, Real6 x, Real6 y) {
    const error_code expected_error = expected.overflow ? error_code::real_overflow : error_code::none;
    ASSERT_EQ(actual.error, expected_error) << testing::PrintToString(x) << ", " << testing::PrintToString(y);
    // On overflow only the error code is compared; the value is left unchecked.
    if (!expected.overflow) {
        ASSERT_EQ(actual.value, expected.value) << testing::PrintToString(x) << ", " << testing::PrintToString(y);
    }
}

TEST(RealProperty, ProductIsTheExactProductRoundedHalvesAway) {
    operand_source source(11);
    for (long i = 0; i < property_iterations(); ++i) {
        // Every fourth pair is a square, so both factors share the same bit pattern.
        const Real6 x = source.any(), y = i % 4 == 0 ? x : source.any();
        const rounded expected = nearest(real_test::exact_product(exact_value(x), exact_value(y)), underflow_check::after_rounding);
        expect_result(real_mul_core(x, y), expected, x, y);
    }
}

TEST(RealProperty, QuotientIsTheExactQuotientRoundedHalvesAway) {
    operand_source source(12);
    for (long i = 0; i < property_iterations(); ++i) {
        const Real6 x = source.any();
        Real6 y = i % 4 == 0 ? source.near(x, 1) : source.any();
        // nearest_quotient aborts on a zero divisor. near never returns zero, because it clamps
        // the exponent byte to at least 1.
        if (real_test::exponent_byte(y) == 0) y = source.near(x, 2);
        expect_result(real_div_core(x, y), real_test::nearest_quotient(x, y), x, y);
    }
}

// Exact when the signs agree or the exponent bytes lie at most 8 apart; otherwise the bits
// that the smaller operand drops can leave the result one unit above the nearest value.
void check_sum(real_result actual, Real6 x, Real6 y, exact sum, bool signs_agree) {
    const rounded expected = nearest(sum, underflow_check::before_rounding);
    const int d = std::abs(real_test::exponent_byte(x) - real_test::exponent_byte(y));
    // With a zero operand the sum is simply the other operand, so the exact answer is required at
    // any distance.
    if (real_test::exponent_byte(x) == 0 || real_test::exponent_byte(y) == 0 || signs_agree || d <= 8) {
        expect_result(actual, expected, x, y);
        return;
    }
    // Here the signs oppose and the result is no larger than the bigger operand, so overflow is
    // impossible. That operand's exponent byte is at least 10 and drops by at most one, so the
    // expected value is not zero, as next_away_from_zero requires.
    ASSERT_EQ(actual.error, error_code::none);
    ASSERT_TRUE(actual.value == expected.value || actual.value == real_test::next_away_from_zero(expected.value))
        << testing::PrintToString(x) << ", " << testing::PrintToString(y) << " gave "
        << testing::PrintToString(actual.value);
}

TEST(RealProperty, SumIsExactWhenSignsAgreeOrExponentsAreClose) {
    operand_source source(13);
    for (long i = 0; i < property_iterations(); ++i) {
        // A spread of 12 puts pairs on both sides of the limit of 8 in check_sum.
        const Real6 x = source.any(), y = i % 2 == 0 ? source.near(x, 12) : source.any();
        const exact ex = exact_value(x), ey = exact_value(y);
        check_sum(real_add_core(x, y), x, y, real_test::exact_sum(ex, ey), negative(x) == negative(y));
        // Subtraction is checked as the sum of x and minus y, so the signs agree when those of x
        // and y differ: 3 - (-2) is 3 + 2.
        check_sum(real_sub_core(x, y), x, y, real_test::exact_sum(ex, minus(ey)), negative(x) != negative(y));
        // A failed ASSERT inside a helper returns only from that helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}

TEST(RealProperty, ValueMinusItselfIsSixZeroBytes) {
    operand_source source(14);
    for (long i = 0; i < property_iterations(); ++i) {
        const Real6 x = source.any();
        Real6 minus_x = x;
        minus_x = real_test::sign_flipped(minus_x);
        ASSERT_EQ(real_sub_core(x, x).value, zero) << testing::PrintToString(x);
        // Flipping the sign of six zero bytes sets bit 47 of a word whose exponent byte stays 0,
        // so zero is left out of this half.
        if (real_test::exponent_byte(x) != 0) {
            ASSERT_EQ(real_add_core(x, minus_x).value, zero) << testing::PrintToString(x);
        }
    }
}

TEST(RealProperty, ComparisonAgreesWithExactValues) {
    operand_source source(15);
    for (long i = 0; i < property_iterations(); ++i) {
        const Real6 x = source.any();
        // Exponent bytes at most 1 apart often leave the decision to the fraction bits.
        Real6 y = source.near(x, 1);
        // Independent draws would seldom be equal, so one pair in eight is made so.
        if (i % 8 == 0) y = x;
        if (i % 8 == 1) y = source.any();
        const auto order = real_test::exact_compare(exact_value(x), exact_value(y));
        const real_order expected = order < 0 ? real_order::less : order == 0 ? real_order::equal : real_order::greater;
        ASSERT_EQ(real_compare(x, y), expected) << testing::PrintToString(x) << ", " << testing::PrintToString(y);
    }
}

TEST(RealProperty, IntegersConvertExactly) {
    operand_source source(16);
    for (long i = 0; i < property_iterations(); ++i) {
        const int bits = source.uniform(0, 31);
        // Drawing the bit count first makes short integers as frequent as long ones: bits = 5
        // shifts by 26 and leaves 0 to 31, bits = 0 leaves 0.
        auto n = static_cast<std::int32_t>(source.uniform(0, 0x7FFFFFFF) >> (31 - bits));
        // The extra 1 lets 0x7FFFFFFF become the lowest int32_t, which plain negation cannot
        // reach.
        if (source.uniform(0, 1) == 1) n = -n - (i % 16 == 0 ? 1 : 0);
        // Widened before negating, so the lowest value gives 2^31 without signed overflow.
        const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(std::int64_t{n}) : static_cast<std::uint64_t>(n);
        const exact value{n < 0, real_test::wide(magnitude), 0};
        ASSERT_EQ(real_from_integer(n), nearest(value, underflow_check::after_rounding).value) << n;
        // An integer has at most 32 significant bits and fits the 40-bit significand, so decoding
        // must return it unchanged, not merely rounded.
        ASSERT_EQ(real_test::exact_compare(exact_value(real_from_integer(n)), value), std::strong_ordering::equal) << n;
    }
}

TEST(RealProperty, TruncAndRoundAgreeWithExactValues) {
    operand_source source(17);
    for (long i = 0; i < property_iterations(); ++i) {
        // Exponent bytes 120 to 165 run from 2^-9 to just below 2^37. That covers pure fractions,
        // mixed values and, from 160 on, magnitudes at or beyond the 32-bit limit.
        const Real6 x = i % 16 == 0 ? source.any() : source.with_exponent(source.uniform(120, 165));
        for (bool round : {false, true}) {
            const auto expected = real_test::exact_integer(x, round);
            const real_integer_result actual = round ? real_round_core(x) : real_trunc_core(x);
            // An empty expected value means the integer does not fit 32 bits, and the library must
            // report that as invalid_operation.
            ASSERT_EQ(actual.error, expected ? error_code::none : error_code::invalid_operation) << testing::PrintToString(x) << (round ? " round" : " trunc");
            if (expected) {
                ASSERT_EQ(actual.value, *expected) << testing::PrintToString(x) << (round ? " round" : " trunc");
            }
        }
    }
}

TEST(RealProperty, IntegerPartPlusFractionIsTheValue) {
    operand_source source(18);
    for (long i = 0; i < property_iterations(); ++i) {
        // Below 129 the integer part is zero, and from 168 on no fraction bits remain; the range
        // 125 to 172 crosses both borders.
        const Real6 x = i % 4 == 0 ? source.any() : source.with_exponent(source.uniform(125, 172));
        const Real6 whole = real_int(x), fraction = real_frac(x);
        // Added exactly, so no rounding in the sum can hide a bit lost between the two parts.
        const auto parts = real_test::exact_sum(exact_value(whole), exact_value(fraction));
        ASSERT_EQ(real_test::exact_compare(parts, exact_value(x)), std::strong_ordering::equal) << testing::PrintToString(x);
        // The integer part is an integer no larger in magnitude than x, the fraction below 1.
        ASSERT_EQ(real_test::exact_integer(whole, false).value_or(1), real_test::exact_integer(x, false).value_or(1));
        // Exponent byte 128 reaches from one half to just below 1, so a byte of at most 128 means
        // a magnitude below 1. A zero fraction is exempt from the sign test.
        ASSERT_TRUE(real_test::exponent_byte(fraction) <= 128 && (real_test::exponent_byte(fraction) == 0 || negative(fraction) == negative(x)))
            << testing::PrintToString(x);
    }
}

}  // namespace
