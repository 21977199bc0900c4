// Reading reals: the typed syntax and its limits, read_real on an input stream, and the
// properties of typed integers and of reading back what write_real wrote.
#include <console/text_stream.h>
#include <console/real6.h>
#include <console/real_text.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "exact_reals.h"
#include "fake_stream.h"
#include "text_to_real_step_by_step.h"

namespace {

using namespace console;
using namespace real_text_test;
using test_support::fake_input;
using test_support::fake_output;

struct read_result {
    Real6 value;
    error_code error;
    std::string left;
};

read_result read_from(const std::vector<std::string>& refills) {
    fake_input in(refills);
    read_result r;
    r.value = read_real(in.stream);
    r.error = io_result;
    r.left = in.unconsumed();
    return r;
}

read_result read_from(const std::string& input) { return read_from(fake_input::blocks(input)); }

text_conversion convert(const std::string& token) {
    return text_to_real(reinterpret_cast<const std::uint8_t*>(token.data()), static_cast<std::uint8_t>(token.size()));
}

// The reference: the conversion carried out digit by digit from the first digit on; the
// conversion takes the exact stretch below 2^40 in a plain integer and must give the
// same bits.
text_conversion step_by_step(const std::string& token) {
    return test_support::text_to_real_step_by_step(reinterpret_cast<const std::uint8_t*>(token.data()),
                                                   static_cast<std::uint8_t>(token.size()));
}

TEST(ReadReal, TokensThatAreNumbers) {
    const struct {
        std::string token;
        Real6 expected;
        const char* why;
    } cases[] = {
        {"3.5", ratio(7, 2), ""},
        {"-2", integer(-2), ""},
        {"+7", integer(7), ""},
        {".5", ratio(1, 2), "no integer digits"},
        {"5.", integer(5), "no fraction digits"},
        {".", Real6{}, "a lone point is zero"},
        {"-0", Real6{}, "zero is never negative"},
        {"-.0E5", Real6{}, "a point alone before the exponent"},
        {"1e3", integer(1000), ""},
        {"1E+3", integer(1000), ""},
        {"2.5E-1", ratio(1, 4), ""},
        {"1E$A", integer(10000000000), "the exponent in the integer syntax: hexadecimal"},
        {"1E-$3F", Real6{}, "-63 in hexadecimal, the lowest exponent: zero"},
        {"1E-60", Real6{}, "below the smallest Real6: zero without error"},
        {"1E-39", Real6{}, "10^-39 is below 2^-128"},
        {"0.00000000001E-63", Real6{}, "m = -74, the lowest combined power: two scalings"},
        {"1099511627775", integer(1099511627775), "2^40 − 1: the accumulation is still exact"},
        {std::string(62, '0') + "42", integer(42), "64 characters, the longest token"},
        {"-32768.000", integer(-32768), "fraction digits: scaled down by 10^3 exactly"},
        {"7.12E3", integer(7120), "the exponent's letter among the four bytes after the point"},
        {"0.1234567E1", ratio(1234567, 1000000), "the letter last of four"},
        {"0E38", Real6{}, ""},
    };
    for (const auto& c : cases) {
        text_conversion t = convert(c.token);
        EXPECT_FALSE(t.failed) << c.token;
        EXPECT_EQ(t.left_over, 0) << c.token;
        EXPECT_EQ(t.value, c.expected) << c.token << ": " << c.why;
        read_result r = read_from(c.token + "\r\n");
        EXPECT_EQ(r.error, error_code::none) << c.token;
        EXPECT_EQ(r.value, c.expected) << c.token;
        EXPECT_EQ(r.left, "\r\n") << c.token;
    }
}

TEST(ReadReal, TokensAtTheEdgesOfTheRange) {
    // 3 × 10^-39 lies just above 2^-128 (2.9387...E-39): not zero.
    text_conversion small = convert("3E-39");
    ASSERT_FALSE(small.failed);
    EXPECT_EQ(text_of(small.value, -11), " 3.0000000000E-39");

    // 10^38 scaled once: 10^36 rounded once, then two times_ten steps, land on the
    // nearest Real6.
    const uint128 ten_to_38 = power_of_ten(38);
    text_conversion scaled = convert("1E38");
    ASSERT_FALSE(scaled.failed);
    EXPECT_EQ(scaled.value, nearest_real(ten_to_38));
    EXPECT_EQ(text_of(scaled.value, -11), " 1.0000000000E+38");

    // Built digit by digit, 10^38 goes through up to 21 roundings (from 10^18 on, 5^n has more
    // than 40 bits): the same 10^38 to eleven digits, but not necessarily the nearest.
    const std::string ones_and_zeros = "1" + std::string(38, '0');
    text_conversion built = convert(ones_and_zeros);
    ASSERT_FALSE(built.failed);
    EXPECT_EQ(built.value, step_by_step(ones_and_zeros).value);
    EXPECT_EQ(text_of(built.value, -11), " 1.0000000000E+38");
    Real6 nearest = nearest_real(ten_to_38);
    ASSERT_EQ(real_test::exponent_byte(built.value), real_test::exponent_byte(nearest));
    const std::uint64_t built_bits = built.value.word >> 8, nearest_bits = nearest.word >> 8;
    EXPECT_LE(built_bits > nearest_bits ? built_bits - nearest_bits : nearest_bits - built_bits, 1u)
        << "within one unit in the last place of the nearest";

    text_conversion largest = convert("1.7014118346E38");
    ASSERT_FALSE(largest.failed) << "just below the largest Real6";
    EXPECT_EQ(real_test::exponent_byte(largest.value), 0xFF);
}

// The exponent part may be -63 to 63 whatever the combined power: fraction digits bring
// 63 within the range of a Real6, and a long integer part brings -63 above zero.
TEST(ReadReal, ExponentPartAtItsLimits) {
    const std::string tenth_to_the_25 = "0." + std::string(24, '0') + "1";  // 10^-25: 25 fraction digits
    const std::string tenth_to_the_26 = "0." + std::string(25, '0') + "1";
    const std::string ten_to_the_38 = "1" + std::string(38, '0');
    const Real6 from_10_38 = nearest_real(power_of_ten(38));
    const struct {
        std::string token;
        bool fails;
        Real6 expected;  // when it does not fail
        const char* why;
    } cases[] = {
        {tenth_to_the_25 + "E63", false, from_10_38, "the largest exponent, m = 38"},
        {tenth_to_the_25 + "E+63", false, from_10_38, ""},
        {tenth_to_the_25 + "E$3F", false, from_10_38, "63 in hexadecimal"},
        {tenth_to_the_26 + "E64", true, {}, "one above the largest exponent, though m = 38"},
        {tenth_to_the_26 + "E$40", true, {}, "64 in hexadecimal"},
        {ten_to_the_38 + "E-63", false, step_by_step(ten_to_the_38 + "E-63").value, "the smallest exponent, m = -63"},
        {"1E-63", false, Real6{}, "the smallest exponent: below the smallest Real6, zero"},
        {ten_to_the_38 + "E-64", true, {}, "one below the smallest exponent, though m = -64"},
        {"1E-64", true, {}, ""},
        {"1E-$40", true, {}, "-64 in hexadecimal"},
    };
    for (const auto& c : cases) {
        const text_conversion t = convert(c.token);
        const read_result r = read_from(c.token + " 9\r\n");
        EXPECT_EQ(t.failed, c.fails) << c.token << ": " << c.why;
        EXPECT_EQ(r.error, c.fails ? error_code::invalid_number : error_code::none) << c.token << ": " << c.why;
        EXPECT_EQ(r.left, " 9\r\n") << c.token;
        if (c.fails) continue;
        EXPECT_EQ(t.left_over, 0) << c.token;
        EXPECT_EQ(t.value, c.expected) << c.token << ": " << c.why;
        EXPECT_EQ(r.value, c.expected) << c.token << ": " << c.why;
    }
    EXPECT_NE(step_by_step(ten_to_the_38 + "E-63").value, Real6{}) << "10^-25 is no zero";
}

TEST(ReadReal, TokensThatFail) {
    const struct {
        std::string token;
        const char* why;
    } cases[] = {
        {"-", "a sign alone"},
        {"+", ""},
        {"E5", "no digits and no point"},
        {"1E", "nothing after the E"},
        {"1E+", "a sign alone as the exponent"},
        {"1E+-5", "the exponent stops at the second sign, which is left over"},
        {"1.2.3", "left over: .3"},
        {"1,5", "left over: ,5"},
        {"abc", ""},
        {"12a", "left over: a"},
        {"1E64", "exponent above 63"},
        {"1E-64", "exponent below -63"},
        {"1E70000", "an exponent that does not fit 16 bits"},
        {"1E3000000000", "an exponent that is no 32-bit integer"},
        {"1E39", "combined power above 38"},
        {"0E39", "the power limit holds for zero too"},
        {"2E38", "overflow in the scaling"},
        {"1" + std::string(39, '0'), "overflow in the accumulation"},
        {"0.000000000001E-63", "m = -75, one below the lowest combined power"},
        {"--1", ""},
        {"e", ""},
    };
    for (const auto& c : cases) {
        read_result r = read_from(c.token + " 9\r\n");
        EXPECT_EQ(r.error, error_code::invalid_number) << c.token << ": " << c.why;
        EXPECT_EQ(r.value, Real6{}) << c.token;
        EXPECT_EQ(r.left, " 9\r\n") << c.token << ": the token is consumed, nothing more";
    }
}

TEST(TextToReal, CharactersLeftOver) {
    const struct {
        std::string text;
        std::uint8_t left_over;
        Real6 value;
    } cases[] = {
        {"1,5", 2, integer(1)},
        {"12a", 1, integer(12)},
        {"1.2.3", 2, ratio(12, 10)},
        {"1E+-5", 2, integer(1)},
        {"2E3x", 1, integer(2000)},
        {" 4", 0, integer(4)},  // a space where the sign goes is skipped like one
        {"0.1234567:", 1, ratio(1234567, 10000000)},  // the bytes beside the digits end eight
        {"0.1234567/", 1, ratio(1234567, 10000000)},  // fraction digits as any other byte
    };
    for (const auto& c : cases) {
        text_conversion t = convert(c.text);
        EXPECT_FALSE(t.failed) << c.text;
        EXPECT_EQ(t.left_over, c.left_over) << c.text;
        EXPECT_EQ(t.value, c.value) << c.text;
    }
    EXPECT_TRUE(text_to_real(nullptr, 0).failed);
}

// Where eight bytes are left the digits among them are taken at once, and their bound on
// the state decides whether they are: runs that end at each place of those eight bytes,
// runs that go on past them, and states too large for them, each read as the
// step-by-step reference reads it.
TEST(TextToReal, DigitsTakenEightAtOnce) {
    const struct {
        std::string token;
        const char* why;
    } cases[] = {
        {"x2345678", "no digit at the first place"},
        {"1x345678", "one digit"},
        {"12345678", "eight digits, the whole token"},
        {"1234567x", "seven digits, then a byte that is no digit"},
        {"123456789", "eight at once, then one alone"},
        {"1234567890123", "eight at once, then five alone: 13 digits, still exact"},
        {"12345678901234567", "eight at once, then past the exact stretch"},
        {".12345678", "a fraction of eight digits after the point"},
        {"1.23456789E2", "eight fraction digits at once, then the exponent"},
        {"1234.56789012", "four integer digits at once, then eight of the fraction"},
        {"12345678901.23456789", "a state of eleven digits: too large for eight more at once"},
        {"10995116.99999xyz", "⌊2^40 / 10^5⌋ as the state before five more: its bound stops them"},
        {"10995115.99999xyz", "just below that bound: taken at once"},
        {"1099511627775.12345678", "2^40 − 1, then fraction digits rounded one by one"},
        {"-00000000000000000000001", "leading zeros, eight at once, then one by one"},
        {"9999999999999999999999999999999999999.9", "a run taken at once, then rounded digits"},
        {"999999999999999999999999999999999999999999", "digits that overflow"},
        {"999999999999999999999999999999999999999999.5E-9", "an overflow, then a point, a fraction and an exponent"},
        {"0.999999999999999999999999999999999999999999E-9", "fraction digits that overflow, then an exponent"},
    };
    for (const auto& c : cases) {
        const text_conversion t = convert(c.token);
        const text_conversion expected = step_by_step(c.token);
        EXPECT_EQ(t.failed, expected.failed) << c.token << ": " << c.why;
        EXPECT_EQ(t.value, expected.value) << c.token << ": " << c.why;
        EXPECT_EQ(t.left_over, expected.left_over) << c.token << ": " << c.why;
    }
}

// The last digit of a step at the top of the exact stretch, one by one: up to 2^40 − 1 a
// digit's bound takes it exactly, from 2^40 on it takes the rounded step; and the digits
// after either.
TEST(TextToReal, EachDigitAtTheTopOfTheExactStretch) {
    for (char last = '0'; last <= '9'; ++last) {
        for (const std::string after : {"", "7", "99", ".5", "0E-3"}) {
            const std::string token = std::string("109951162777") + last + after;
            const text_conversion t = convert(token);
            const text_conversion expected = step_by_step(token);
            ASSERT_EQ(t.failed, expected.failed) << token;
            ASSERT_EQ(t.value, expected.value) << token;
            ASSERT_EQ(t.left_over, expected.left_over) << token;
        }
    }
}

// Every byte that is no digit, at every place of the eight bytes taken at once, in the
// integer digits and in the fraction: the digits end there. The bytes just beside the
// digits, those that differ from a digit in one bit, and 0xCA to 0xCF, which carry out of
// their place as the eight are sorted, all among them.
TEST(TextToReal, EveryByteThatIsNoDigitEndsTheDigitsTakenAtOnce) {
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= '0' && byte <= '9') continue;
        for (std::size_t place = 0; place < 8; ++place) {
            for (const std::string before : {"", "7."}) {
                std::string token = before + "98765432109";
                token[before.size() + place] = static_cast<char>(byte);
                const text_conversion t = convert(token);
                const text_conversion expected = step_by_step(token);
                ASSERT_EQ(t.failed, expected.failed) << byte << " at " << place << " of " << before;
                ASSERT_EQ(t.value, expected.value) << byte << " at " << place << " of " << before;
                ASSERT_EQ(t.left_over, expected.left_over) << byte << " at " << place << " of " << before;
            }
        }
    }
}

TEST(ReadReal, FromTheInputStream) {
    read_result skipped = read_from("  \t\r\n\r\n\r\n   3.5\r\n");
    EXPECT_EQ(skipped.error, error_code::none);
    EXPECT_EQ(skipped.value, ratio(7, 2)) << "blanks and line ends before the token are skipped";
    EXPECT_EQ(skipped.left, "\r\n");

    read_result spanning = read_from(std::vector<std::string>{"  1.", "25E", "1\r\n"});
    EXPECT_EQ(spanning.value, ratio(25, 2)) << "a token spanning three refills";

    read_result nothing = read_from(std::vector<std::string>{});
    EXPECT_EQ(nothing.error, error_code::none) << "end of input";
    EXPECT_EQ(nothing.value, Real6{});

    read_result blank = read_from("   \r\n \r\n");
    EXPECT_EQ(blank.error, error_code::none) << "only blanks, then the end of input";
    EXPECT_EQ(blank.value, Real6{});

    read_result mark = read_from("  \x1A" "5\r\n");
    EXPECT_EQ(mark.error, error_code::none) << "the end-of-file mark ends the search";
    EXPECT_EQ(mark.value, Real6{});
    EXPECT_EQ(mark.left, "\x1A" "5\r\n");
}

TEST(ReadReal, TokenLongerThanSixtyFourCharacters) {
    fake_input in(fake_input::blocks(std::string(63, '0') + "1" + "23 x\r\n"));
    EXPECT_EQ(read_real(in.stream), integer(1)) << "converted from its first 64 characters";
    EXPECT_EQ(io_result, error_code::none);
    EXPECT_EQ(in.unconsumed(), "23 x\r\n") << "the rest stays in the input";
    EXPECT_EQ(read_real(in.stream), integer(23));
}

TEST(ReadReal, TwoReadsAndPendingErrors) {
    fake_input in(fake_input::blocks("3.5\r\n  -2 12a 7\r\n"));
    EXPECT_EQ(read_real(in.stream), ratio(7, 2));
    EXPECT_EQ(read_real(in.stream), integer(-2)) << "the second read goes on to the next line";
    EXPECT_EQ(read_real(in.stream), Real6{});
    EXPECT_EQ(io_result, error_code::invalid_number);
    EXPECT_EQ(read_real(in.stream), Real6{}) << "with an error pending nothing is read";
    EXPECT_EQ(in.unconsumed(), " 7\r\n");

    fake_input closed(fake_input::blocks("1\r\n"));
    closed.stream.mode = mode_output;
    EXPECT_EQ(read_real(closed.stream), Real6{});
    EXPECT_EQ(io_result, error_code::not_open_for_input) << "not open for input";

    fake_input failing({"3.5"});
    failing.fail_code = error_code::access_denied;
    EXPECT_EQ(read_real(failing.stream), ratio(7, 2)) << "what was collected before a failed refill is converted";
    EXPECT_EQ(io_result, error_code::access_denied);
}

// The digits of an integer below 2^40 accumulate exactly, and with no fraction digits
// and no exponent the scaling is by 10^0.
TEST(ReadRealProperty, TypedIntegersBelowTwoToTheFortyAreExact) {
    std::mt19937_64 random(40);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        std::int64_t magnitude = static_cast<std::int64_t>(random() >> (24 + random() % 40));
        std::string token;
        int sign = static_cast<int>(random() % 3);
        if (sign == 1) token += '-';
        if (sign == 2) token += '+';
        token += std::string(static_cast<std::size_t>(random() % 4 == 0 ? random() % 20 : 0), '0');
        token += std::to_string(magnitude);
        switch (random() % 4) {
            case 0: token += '.'; break;
            case 1: token += "E0"; break;
            case 2: token += ".e+00"; break;
            default: break;
        }
        text_conversion t = convert(token);
        ASSERT_FALSE(t.failed) << token;
        ASSERT_EQ(t.left_over, 0) << token;
        ASSERT_EQ(t.value, integer(sign == 1 ? -magnitude : magnitude)) << token;
    }
}

// Every default form is " d.ddddddddddE±dd" or its negative: eleven digits (an exact
// accumulation), an exponent of -39 to 38, a combined power of -49 to 28, and a value
// no larger than the largest Real6, so it always reads back.
TEST(ReadRealProperty, EveryDefaultFormIsSeventeenCharactersAndReadsBack) {
    std::mt19937_64 random(17);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        Real6 x = random_real(random);
        std::string text;
        {
            fake_output out;
            write_real(out.stream, x, 17, -1);
            fake_output::hand_over(out.stream);
            text = out.received;
        }
        ASSERT_EQ(text.size(), 17u) << testing::PrintToString(x);
        read_result r = read_from(text + "\r\n");
        ASSERT_EQ(r.error, error_code::none) << testing::PrintToString(x) << " as " << text;
        ASSERT_EQ(r.left, "\r\n") << text;
    }
}

TEST(TextToRealProperty, ExactStretchChangesNoBit) {
    std::mt19937_64 random(1240);
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        std::string digits;
        int length = static_cast<int>(random() % 45) + 1;
        for (int j = 0; j < length; ++j) digits += static_cast<char>('0' + random() % 10);
        int fraction_digits = static_cast<int>(random() % static_cast<std::uint64_t>(length + 1));
        std::string token = digits;
        token.insert(token.size() - static_cast<std::size_t>(fraction_digits), ".");
        text_conversion t = convert(token);
        text_conversion expected = step_by_step(token);
        ASSERT_EQ(t.failed, expected.failed) << token;
        ASSERT_EQ(t.value, expected.value) << token;
    }
}

// Tokens of every shape the syntax meets, well formed or not: signs, long and short digit
// runs, points, exponents in every form of the integer syntax (signs, no digits, one to
// four digits, hexadecimal) and bytes left over. Whichever way the conversion takes its
// digits (eight at once, one by one, rounded), it must read every token as the
// step-by-step reference does.
TEST(TextToRealProperty, EveryShapeOfTokenReadsAsStepByStep) {
    std::mt19937_64 random(1241);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto digits = [&](std::string& token, int count) {
        for (int i = 0; i < count; ++i) token += static_cast<char>('0' + pick(0, 9));
    };
    const long iterations = property_iterations();
    for (long i = 0; i < iterations; ++i) {
        std::string token;
        token += " +-"[pick(0, 5) % 4 == 3 ? pick(0, 2) : 0];
        if (token[0] == ' ' && pick(0, 1)) token.clear();
        digits(token, pick(0, 3) == 0 ? pick(0, 45) : pick(0, 6));
        if (pick(0, 1)) {
            token += '.';
            digits(token, pick(0, 3) == 0 ? pick(0, 45) : pick(0, 8));
        }
        if (pick(0, 1)) {
            token += "Ee"[pick(0, 1)];
            if (pick(0, 1)) token += "+-"[pick(0, 1)];
            if (pick(0, 5) == 0) {
                token += '$';
                for (int j = pick(0, 3); j > 0; --j) token += "0123456789ABCDEFabcdef"[pick(0, 21)];
            } else {
                digits(token, pick(0, 4));
            }
        }
        if (pick(0, 3) == 0) token += "x.Ee+-$ 7"[pick(0, 8)];
        if (token.empty()) token = "0";
        const text_conversion t = convert(token);
        const text_conversion expected = step_by_step(token);
        ASSERT_EQ(t.failed, expected.failed) << '"' << token << '"';
        ASSERT_EQ(t.value, expected.value) << '"' << token << '"';
        ASSERT_EQ(t.left_over, expected.left_over) << '"' << token << '"';
    }
}

}  // namespace
