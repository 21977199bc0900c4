// The one rounding of every sum, product and quotient, with its range check, on its own.
#include <gtest/gtest.h>

#include "exact.h"
#include "real/real_word.h"
#include "real_print.h"

namespace {

using console::real_internal::round_and_pack;
using real_test::bytes;

// Runs round_and_pack over a table of signs, exponents and 48-bit working significands, and
// compares each outcome with either the overflow error or six expected bytes. The low eight bits
// of a working significand are guard bits, so one unit of the stored result is 256 here and a half
// is 128. The rows sit on both sides of each rounding and range limit.
constexpr std::uint64_t two_47 = std::uint64_t{1} << 47;
// Adding the half of 128 to 2^48 - 128 reaches this value and carries, while 2^48 - 129 stops one
// short.
constexpr std::uint64_t two_48 = std::uint64_t{1} << 48;

TEST(RoundAndPack, DecidesOnTheFirstGuardBitOnly) {
    struct row {
        bool negative;
        // Signed, and wider than the exponent byte, so that rows can start below 1 or above 255.
        int exponent;
        std::uint64_t working;
        const char* expected;  // "overflow" for that error
        const char* why;
    };
    const row rows[] = {
        {false, 129, two_47, "81 00 00 00 00 00", "no guard bits set"},
        {false, 129, two_47 + 127, "81 00 00 00 00 00", "below half: the other seven guard bits do not count"},
        {false, 129, two_47 + 128, "81 01 00 00 00 00", "exactly half rounds away from zero"},
        {true, 129, two_47 + 128, "81 01 00 00 00 80", "away from zero for a negative value too"},
        {false, 129, two_47 + 255, "81 01 00 00 00 00", "above half"},
        {false, 129, two_48 - 129, "81 FF FF FF FF 7F", "all ones, first guard bit clear"},
        {false, 129, two_48 - 128, "82 00 00 00 00 00", "all ones and a half carry out: 2^39 one exponent up"},
        {false, 255, two_48 - 128, "overflow", "that carry out of the top exponent"},
        {false, 255, two_48 - 129, "FF FF FF FF FF 7F", "the largest value"},
        {false, 256, two_47, "overflow", "exponent 256"},
        {false, 1, two_47, "01 00 00 00 00 00", "the smallest value"},
        {false, 0, two_48 - 128, "01 00 00 00 00 00", "exponent 0, lifted by the carry"},
        {false, 0, two_48 - 129, "00 00 00 00 00 00", "exponent 0: zero"},
        {true, -5, two_47, "00 00 00 00 00 00", "below the range: zero, never negative"},
    };
    for (const row& r : rows) {
        const auto result = round_and_pack(r.negative ? console::real_internal::negative_sign : console::real_internal::positive_sign, {r.exponent, r.working});
        // The string_view makes this compare characters; two const char pointers would compare
        // addresses.
        if (std::string_view(r.expected) == "overflow") {
            EXPECT_EQ(result.error, console::error_code::real_overflow) << r.why;
        } else {
            EXPECT_EQ(result.error, console::error_code::none) << r.why;
            // The word is checked only when no overflow is expected.
            EXPECT_EQ(console::real_internal::real_of_word(result.word), bytes(r.expected)) << r.why;
        }
    }
}

}  // namespace
