// The arithmetic on arbitrary six-byte operands x and y (the first twelve bytes; missing
// bytes read as zero), against the exact reference of the arithmetic's tests:
//
// - products and quotients are the exact results rounded to nearest, halves away from
//   zero, with the error real_overflow (205) exactly where that result is too large;
// - a sum or difference is exact when the signs agree or the exponent bytes lie at most 8
//   apart, otherwise at most one unit larger in magnitude; a zero operand leaves the other
//   unchanged, bytes and all;
// - a computed zero is six zero bytes, never negative; x − x is zero;
// - division by zero is zero_divisor (200) whatever the dividend; comparison,
//   truncation, rounding, the integer part and the fraction agree with the exact values;
//   the square root fails exactly for a negative value and leaves a zero as it is; sine
//   and cosine stay within 1.
#include <console/real6.h>
#include <console/real_functions.h>

#include <compare>
#include <cstddef>
#include <cstdint>

#include "exact.h"
#include "fuzz_check.h"

namespace {

using namespace console;
using fuzz::require;
using real_test::exact;
using real_test::exact_value;
using real_test::nearest;
using real_test::rounded;
using real_test::underflow_check;

bool is_zero(Real6 x) { return real_test::exponent_byte(x) == 0; }
bool negative(Real6 x) { return real_test::sign_of(x); }
Real6 negated(Real6 x) {
    x = real_test::sign_flipped(x);
    return x;
}

bool failed(real_result r) { return r.error != error_code::none; }

// The error is real_overflow exactly when the rounded result is out of range; otherwise
// the value is the expected one.
bool matches(real_result got, rounded expected) {
    const error_code expected_error = expected.overflow ? error_code::real_overflow : error_code::none;
    return got.error == expected_error && (expected.overflow || got.value == expected.value);
}

void check_computed_zero(real_result r) {
    if (!failed(r) && is_zero(r.value)) require(r.value == Real6{}, "a computed zero is six zero bytes");
}

// x + y for the core addition, where y may already carry the inverted sign of a subtraction.
void check_sum(Real6 x, Real6 y, real_result got) {
    if (is_zero(y)) {
        require(!failed(got) && got.value == x, "x + 0 is x, bytes and all");
        return;
    }
    if (is_zero(x)) {
        require(!failed(got) && got.value == y, "0 + y is y, bytes and all");
        return;
    }
    check_computed_zero(got);
    const rounded expected = nearest(real_test::exact_sum(exact_value(x), exact_value(y)), underflow_check::before_rounding);
    const int apart = real_test::exponent_byte(x) > real_test::exponent_byte(y) ? real_test::exponent_byte(x) - real_test::exponent_byte(y) : real_test::exponent_byte(y) - real_test::exponent_byte(x);
    if (negative(x) == negative(y) || apart <= 8) {
        require(matches(got, expected), "the sum is exact when the signs agree or the exponents are close");
    } else {
        require(!failed(got) && (got.value == expected.value || got.value == real_test::next_away_from_zero(expected.value)),
                "the sum is at most one unit larger in magnitude than the exact sum");
    }
}

// The comparison's own rule: a set sign bit is smaller; operands of equal sign compare by
// magnitude, every zero equal to every other zero of that sign.
real_order expected_order(Real6 x, Real6 y) {
    if (negative(x) != negative(y)) return negative(x) ? real_order::less : real_order::greater;
    const auto magnitudes = real_test::exact_compare(exact_value(negative(x) ? negated(x) : x),
                                                     exact_value(negative(y) ? negated(y) : y));
    const auto order = negative(x) ? 0 <=> magnitudes : magnitudes;
    return order < 0 ? real_order::less : order > 0 ? real_order::greater : real_order::equal;
}

// |x| ≤ 1: an exponent byte below 129, or 1 itself.
bool within_one(Real6 x) {
    Real6 magnitude = x;
    magnitude = real_test::magnitude_of(magnitude);
    return real_test::exponent_byte(x) < 129 || magnitude == real_from_bytes({129, 0, 0, 0, 0, 0});
}

void check_one_operand(Real6 x) {
    for (bool round : {false, true}) {
        const auto expected = real_test::exact_integer(x, round);
        const real_integer_result got = round ? real_round_core(x) : real_trunc_core(x);
        require(got.error == (expected ? error_code::none : error_code::invalid_operation), "trunc and round fail exactly outside 32 bits");
        if (expected) require(got.value == *expected, "trunc and round give the exact integer");
    }

    const Real6 whole = real_int(x), fraction = real_frac(x);
    if (!is_zero(x)) {
        const exact parts = real_test::exact_sum(exact_value(whole), exact_value(fraction));
        require(real_test::exact_compare(parts, exact_value(x)) == 0, "the integer part and the fraction add up to x");
        require(real_test::exponent_byte(fraction) <= 128, "the fraction lies below 1");
    }
    if (is_zero(whole)) require(whole == Real6{} || whole == x, "a zero integer part is six zero bytes");

    const real_result self = real_sub_core(x, x);
    require(!failed(self) && is_zero(self.value), "x - x is zero");
    if (!is_zero(x)) require(self.value == Real6{}, "x - x is six zero bytes");

    const real_result root = real_sqrt_core(x);
    const bool fails = !is_zero(x) && negative(x);
    require(root.error == (fails ? error_code::invalid_operation : error_code::none), "the square root fails exactly for a negative value");
    if (is_zero(x)) require(root.value == x, "the square root of zero is that zero, bytes and all");
    if (!fails && !is_zero(x)) require(!negative(root.value) && !is_zero(root.value), "a square root is positive");

    require(within_one(real_sin(x)) && within_one(real_cos(x)), "sine and cosine lie within 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t input[12] = {};
    for (std::size_t i = 0; i < size && i < sizeof input; ++i) input[i] = data[i];
    const Real6 x = real_from_bytes({input[0], input[1], input[2], input[3], input[4], input[5]});
    const Real6 y = real_from_bytes({input[6], input[7], input[8], input[9], input[10], input[11]});

    const real_result product = real_mul_core(x, y);
    check_computed_zero(product);
    require(matches(product, nearest(real_test::exact_product(exact_value(x), exact_value(y)), underflow_check::after_rounding)),
            "the product is the exact product rounded to nearest, halves away from zero, or fails with real_overflow");

    if (is_zero(y)) {
        require(real_div_core(x, y).error == error_code::zero_divisor, "a zero divisor is 200, whatever x is");
    } else {
        const real_result quotient = real_div_core(x, y);
        check_computed_zero(quotient);
        require(matches(quotient, real_test::nearest_quotient(x, y)),
                "the quotient is the exact quotient rounded to nearest, halves away from zero, or fails with real_overflow");
    }

    const real_result sum = real_add_core(x, y), difference = real_sub_core(x, y);
    check_sum(x, y, sum);
    check_sum(x, negated(y), difference);

    require(real_compare(x, y) == expected_order(x, y), "the comparison orders by sign, then by magnitude");

    check_one_operand(x);

    std::int32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i) n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 8 | input[i]);
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(std::int64_t{n}) : static_cast<std::uint64_t>(n);
    const exact as_exact{n < 0, real_test::wide(real_test::uint128{magnitude}), 0};
    require(real_test::exact_compare(exact_value(real_from_integer(n)), as_exact) == 0, "an integer converts exactly");
    return 0;
}
