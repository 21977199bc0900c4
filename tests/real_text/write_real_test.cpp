// Writing reals: the exponent form, other widths, the fixed form, and write_real as an
// item of a write statement on an output stream.
#include <console/real6.h>
#include <console/real_text.h>
#include <console/text_stream.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "digit_by_digit_text.h"
#include "real/real_digits.h"
#include "exact_reals.h"
#include "fake_stream.h"

namespace {

using namespace console;
using namespace real_text_test;
using test_support::fake_output;

// What write_real hands over, the rest of the buffer included.
std::string written(Real6 value, std::int16_t width, std::int16_t decimals) {
    fake_output out;
    write_real(out.stream, value, width, decimals);
    // write_real hands the buffer over by itself only when it fills, so a short field would still
    // be sitting there and received would stay empty without this call.
    fake_output::hand_over(out.stream);
    EXPECT_EQ(io_result, error_code::none);
    return out.received;
}

// One row of a table: the arguments of written, the exact characters they must give, and a reason
// that is printed when the row fails. An empty reason marks a plain case.
struct write_case {
    Real6 value;
    std::int16_t width;
    std::int16_t decimals;
    const char* expected;
    const char* why;
};

// Checks the half-open range from first up to, but not including, last. The comparison is an
// EXPECT, so a failing row is reported and the rows after it still run.
void check_cases(const write_case* first, const write_case* last) {
    for (const write_case* c = first; c != last; ++c) {
        EXPECT_EQ(written(c->value, c->width, c->decimals), c->expected)
            << testing::PrintToString(c->value) << " width " << c->width << " decimals " << c->decimals << ": " << c->why;
    }
}

// Seventeen is the sign or space, one digit, the point, ten decimals, E, the exponent's sign and
// its two digits. The eleven significant digits are the limit of the form, so 199999999999, which
// has twelve, must be rounded: 1.9999999999|9 becomes 2.0000000000E+11.
TEST(WriteReal, DefaultFormIsSeventeenCharacters) {
    const write_case cases[] = {
        {Real6{}, 17, -1, " 0.0000000000E+00", "zero: twelve zero digits, exponent 0"},
        {integer(1), 17, -1, " 1.0000000000E+00", ""},
        {integer(2), 17, -1, " 2.0000000000E+00", ""},
        {integer(-3), 17, -1, "-3.0000000000E+00", "the sign takes the place of the space"},
        {integer(25), 17, -1, " 2.5000000000E+01", ""},
        {integer(181), 17, -1, " 1.8100000000E+02", ""},
        {integer(32767), 17, -1, " 3.2767000000E+04", ""},
        {integer(-32768), 17, -1, "-3.2768000000E+04", ""},
        {ratio(1, 2), 17, -1, " 5.0000000000E-01", "below 1: scaled up by times_ten, k lowered"},
        {nearest_sqrt(2), 17, -1, " 1.4142135624E+00", "the eleventh digit is rounded up"},
        {nearest_sqrt(5), 17, -1, " 2.2360679775E+00", ""},
        {nearest_sqrt(32767), 17, -1, " 1.8101657383E+02", ""},
        {integer(12345678901), 17, -1, " 1.2345678901E+10", "eleven digits, all kept"},
        {integer(199999999999), 17, -1, " 2.0000000000E+11", "the carry runs through all eleven digits and raises the exponent"},
        {integer(-1), 17, -32768, "-1.0000000000E+00", "any negative decimals select the exponent form"},
    };
    check_cases(std::begin(cases), std::end(cases));
}

// In the exponent form six characters are not significant digits (sign or space, point, E,
// exponent sign, two exponent digits), so width 12 leaves 6 digits and width 8 leaves 2. Two is
// the minimum and eleven the maximum; narrower fields are overrun, wider ones padded on the left.
// In the fixed form a positive number has no leading space, so width 0 gives the bare digits.
TEST(WriteReal, OtherWidthsAndTheFixedForm) {
    const Real6 root2 = nearest_sqrt(2);
    const write_case cases[] = {
        {root2, 0, -1, " 1.4E+00", "below 8: two significant digits, wider than the field"},
        {root2, 7, -1, " 1.4E+00", ""},
        {root2, -5, -1, " 1.4E+00", "a negative width is a width below 8"},
        {root2, 8, -1, " 1.4E+00", "exactly filled"},
        {root2, 12, -1, " 1.41421E+00", "width − 6 significant digits"},
        {root2, 20, -1, "    1.4142135624E+00", "three spaces, then the 17 characters"},
        {integer(-9), 8, -1, "-9.0E+00", ""},
        {ratio(996, 100), 8, -1, " 1.0E+01", "rounding to two digits carries into the exponent"},
        {ratio(5, 2), 0, 2, "2.50", ""},
        {ratio(-4, 1000), 0, 2, "-0.00", "the sign is the value's, not the rounded digits'"},
        {ratio(6, 10), 0, 0, "1", "keep 0 digits: the carry out of position 0 gives 1"},
        {ratio(4, 10), 0, 0, "0", ""},
        {ratio(11, 2), 0, 0, "6", "half up"},
        {ratio(-5, 2), 0, 0, "-3", "half up on the magnitude"},
        {ratio(199, 2), 0, 0, "99", "99.5 / 100 in Real6 is slightly below 0.995"},
        {ratio(96, 100), 0, 1, "1.0", "carry: one more integer digit"},
        {ratio(4, 100), 0, 1, "0.0", ""},
        {ratio(6, 100), 0, 1, "0.1", "carry out of position 0 with k = -2"},
        {ratio(996, 100), 0, 1, "10.0", ""},
        {ratio(1, 10000), 0, 2, "0.00", "fewer than no digits to keep: the string is cut, no rounding"},
        {ratio(5, 1000), 0, 2, "0.01", "leading zeros behind the point, then the rounded digit"},
        {nearest_real(uint128{1000000000000000} * 1000000000000000), 0, 2,
         "1000000000000000000000000000000.00", "digits behind the eleventh significant one print as 0"},
        {ratio(123456, 1000), 10, 1, "     123.5", "right-aligned in the field"},
        {Real6{}, 0, 3, "0.000", ""},
        {Real6{}, 0, 0, "0", ""},
        {ratio(5, 2), 0, 12, "2.50000000000", "decimals above 11 act as 11"},
        {ratio(5, 2), 0, 32767, "2.50000000000", ""},
        {root2, 0, 11, "1.41421356240", "the twelfth significant digit prints as 0"},
    };
    check_cases(std::begin(cases), std::end(cases));
}

// The width is used twice: 6 − width gives the precision, whose negative values count significant
// digits, and width − length gives the padding. Each difference can wrap on its own, and the three
// widths here separate the cases.
TEST(WriteReal, FieldArithmeticWrapsInSixteenBits) {
    const Real6 root2 = nearest_sqrt(2);
    // 6 − width and width − length are 16-bit differences, as for every item write.
    EXPECT_EQ(written(root2, -32761, -1), std::string(32767, ' ') + " 1.4E+00") << "-32761 − 8 wraps to 32767";
    // The wrapped precision of -32768 is clamped to eleven digits, so the text is 17 characters
    // long. Then -32762 − 17 is -32779, which wraps to 32757 spaces.
    EXPECT_EQ(written(root2, -32762, -1), std::string(32757, ' ') + " 1.4142135624E+00")
        << "6 + 32762 wraps to -32768: eleven digits";
    // The precision 6 + 32760 is 32766, still positive, so the two-digit minimum holds; the
    // padding of -32768 is negative and adds no space.
    EXPECT_EQ(written(root2, -32760, -1), " 1.4E+00") << "-32760 − 8 is -32768, no wrap";
}

// Calls the conversion directly, because write_real limits the exponent form to between 2 and 11
// digits before the text is made. A negative precision is a number of significant digits, any
// other a number of decimals.
TEST(RealToText, PrecisionsNoFieldAsksFor) {
    EXPECT_EQ(text_of(nearest_sqrt(2), -1), " 1E+00") << "one significant digit has no point";
    EXPECT_EQ(text_of(nearest_sqrt(2), -20), " 1.4142135624E+00") << "clamped to -11";
    EXPECT_EQ(text_of(nearest_sqrt(2), 20), "1.41421356240") << "clamped to 11";
}

TEST(RealToText, ExtremesOfTheRange) {
    using real_test::largest;
    // 1.70141183460|469...: whichever way the scaling errs, the eleventh digit stays.
    EXPECT_EQ(text_of(largest, -11), " 1.7014118346E+38");
    EXPECT_EQ(text_of(real_test::minus_largest, -11), "-1.7014118346E+38");
    // 2^-128 = 2.9387358770|557...: only exponent byte 1 takes the estimate -39, which
    // becomes -38 and is lowered again by times_ten. The eleventh digit sits on a 5.
    using real_test::smallest;
    std::string text = text_of(smallest, -11);
    // These twelve characters hold the first ten significant digits. Character 12, the eleventh
    // digit, is left unchecked: the exact value lies so near the rounding boundary that the
    // scaling error may decide between 0 and 1.
    EXPECT_EQ(text.substr(0, 12), " 2.938735877");
    EXPECT_EQ(text.substr(13), "E-39");
}

TEST(RealToDigits, EveryExponentByteScalesIntoOneToTen) {
    // The scaling and times_ten are monotonic, so the smallest and largest significand of
    // each exponent byte bound every value with that byte.
    for (int e = 1; e <= 255; ++e) {
        // The top byte carries the sign in its high bit, so 0x00 and 0x7F both give positive
        // numbers. With the other bytes at 0x00 or 0xFF they are the smallest and the largest
        // significand.
        for (std::uint8_t top : {std::uint8_t{0x00}, std::uint8_t{0x7F}}) {
            std::uint8_t rest = top == 0 ? 0 : 0xFF;
            const Real6 x = real_from_bytes({static_cast<std::uint8_t>(e), rest, rest, rest, rest, top});
            real_internal::real_digits d = real_internal::real_to_digits(x);
            // A leading zero would mean that the scaling stopped below 1, one power of ten too
            // early.
            EXPECT_NE(d.digits[0], '0') << testing::PrintToString(x);
            for (int i = 0; i < real_internal::real_digit_count; ++i) {
                EXPECT_GE(d.digits[i], '0') << testing::PrintToString(x);
                EXPECT_LE(d.digits[i], '9') << testing::PrintToString(x);
            }
            // The digits end in a zero byte, on which ZeroIsTwelveZeros relies when it reads them
            // as a C string.
            EXPECT_EQ(d.digits[real_internal::real_digit_count], 0);
            // The limits are those of the type: 2^-128 is about 2.9E-39 and the largest value
            // about 1.7E+38.
            EXPECT_GE(d.exponent, -39);
            EXPECT_LE(d.exponent, 38);
        }
    }
}

// The 12 digits as one integer, rounded once and written two at a time, must give the
// characters the digit-by-digit form gave, for every precision (the clamped ones too), on
// values of every exponent byte, on values whose digits end in runs of nines and zeros
// (the carries of the rounding), and on small integers and their tenths.
TEST(RealToText, IsTheDigitByDigitForm) {
    std::mt19937_64 random(20270104);
    std::vector<Real6> values = {Real6{}, real_test::largest, real_test::minus_largest, real_test::smallest};
    for (long i = 0; i < property_iterations(); ++i) {
        // The mask clears the low byte, which is the exponent, and bit 47, which is the sign; the
        // 39 fraction bits between them stay random.
        const std::uint64_t fraction = random() & 0x7FFF'FFFF'FF00;
        // The remainder plus 1 gives an exponent byte from 1 to 255, leaving out 0, and the sign
        // is set in about half of the values.
        values.push_back(Real6{fraction | (random() % 255 + 1) | (random() % 2 == 0 ? 0 : std::uint64_t{1} << 47)});
    }
    for (int n = -2000; n <= 2000; ++n) {
        values.push_back(integer(n));
        values.push_back(real_div_core(integer(n), integer(10)).value);
        // 1 − 1/n gives digits such as 0.999 for n = 1000 and 1.001 for n = -1000. The 3 stands in
        // for n = 0 to avoid a division by zero.
        values.push_back(real_sub_core(integer(1), real_div_core(integer(1), integer(n == 0 ? 3 : n)).value).value);
    }
    // Runs through 9, 99 and so on up to eleven nines. The remainder keeps the value within 32
    // bits before the conversion: 9999999999 becomes 1999999999.
    for (std::int64_t nines = 9; nines < 100'000'000'000; nines = nines * 10 + 9) {
        values.push_back(real_div_core(real_from_integer(static_cast<std::int32_t>(nines % 2'000'000'000)), integer(7)).value);
    }
    std::uint8_t text[real_text_capacity];
    for (const Real6 x : values) {
        // Goes two past the clamping limits of -11 and 11 on both sides, so the clamped precisions
        // are compared as well.
        for (std::int16_t precision = -13; precision <= 13; ++precision) {
            const std::uint8_t n = real_to_text(x, precision, text);
            // The string is built from the returned length, not from a terminator, since text is
            // reused and may hold the rest of a longer result. ASSERT stops at the first mismatch,
            // as one fault could otherwise fail for thousands of values.
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(text), n), digit_by_digit_text(x, precision))
                << testing::PrintToString(x) << " to " << precision;
        }
    }
}

// The pairs read off a binary fraction: every number of six digits, its own digits.
TEST(RealToDigits, SixDigitsTwoAtATimeAreEveryNumbersOwn) {
    char expected[8];
    std::uint8_t got[6];
    for (std::uint32_t n = 0; n < 1'000'000; ++n) {
        std::snprintf(expected, sizeof expected, "%06u", static_cast<unsigned>(n));
        // Writes exactly six characters, leading zeros included and no terminator: 42 gives
        // 000042. That is why the comparison below passes the length 6.
        real_internal::put_six_digits(got, n);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(got), 6), expected);
    }
}

TEST(RealToDigits, ZeroIsTwelveZeros) {
    real_internal::real_digits d = real_internal::real_to_digits(Real6{});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.digits)), "000000000000");
    EXPECT_EQ(d.exponent, 0);
}

// Three separate streams share the one global io_result. An error already pending is kept, so the
// second block can only see its own error if the disk_full of the first is gone by then.
TEST(WriteReal, StreamRules) {
    {
        fake_output out;
        // Set after the stream is built and before the write, so that write_real meets it as an
        // error left by an earlier operation.
        io_result = error_code::disk_full;
        write_real(out.stream, integer(1), 20, -1);
        EXPECT_EQ(out.stream.buffer_pos, 0) << "a pending error writes nothing";
        EXPECT_EQ(io_result, error_code::disk_full);
    }
    {
        fake_output out;
        out.stream.mode = mode_input;
        write_real(out.stream, integer(1), 17, -1);
        EXPECT_EQ(io_result, error_code::not_open_for_output) << "not open for output";
    }
    {
        fake_output out;
        write_real(out.stream, integer(1), 150, -1);
        // The list holds one handover of 128 bytes. The field is 150 bytes long, so 22 remain in
        // the buffer until the explicit hand_over below.
        EXPECT_EQ(out.handovers, std::vector<std::size_t>{128}) << "handed over as the 128th byte is stored";
        fake_output::hand_over(out.stream);
        EXPECT_EQ(out.received, std::string(133, ' ') + " 1.0000000000E+00");
    }
}

// Every integer below 10^11 in magnitude is exact, and the at most three roundings of
// the scaling stay far below half a unit of the eleventh digit, so the default form
// shows exactly the integer's own digits.
TEST(WriteRealProperty, IntegersBelowTenToTheElevenShowTheirOwnDigits) {
    std::mt19937_64 random(20261222);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        int length = static_cast<int>(random() % 11) + 1;
        // A first digit from 1 to 9 makes the number exactly length digits long; drawing the
        // length first gives short numbers the same share as long ones.
        std::int64_t magnitude = static_cast<std::int64_t>(random() % 9) + 1;
        for (int j = 1; j < length; ++j) magnitude = magnitude * 10 + static_cast<std::int64_t>(random() % 10);
        // Zero cannot come from the digits above, so it is put in for about one value in sixteen.
        // Its negation is still 0, and the text then starts with a space.
        if (random() % 16 == 0) magnitude = 0;
        std::int64_t n = random() % 2 ? -magnitude : magnitude;

        std::string digits = std::to_string(magnitude);
        std::string expected = n < 0 ? "-" : " ";
        expected += digits[0];
        expected += '.';
        // Pads the digits behind the first with zeros to ten decimals: 181 gives 8100000000. For a
        // single digit substr(1) is empty, and all ten are zeros.
        expected += (digits.substr(1) + "0000000000").substr(0, 10);
        std::size_t k = digits.size() - 1;
        // The exponent is one less than the number of digits, from 0 to 10. Only 10 fills both
        // places by itself; 181 has k = 2 and needs the extra zero for E+02.
        expected += k < 10 ? "E+0" : "E+";
        expected += std::to_string(k);

        std::string text = text_of(integer(n), -11);
        ASSERT_EQ(text, expected) << n;
    }
}

}  // namespace
