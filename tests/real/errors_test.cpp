// The checked forms end the program with their run-time error, located at their caller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/checked.h"
#include "console/real_functions.h"
#include "exact.h"
#include "values.h"

namespace {

using namespace console;
using namespace real_test;
using testing::ExitedWithCode;

// The report goes to standard output; the death test sees only standard error.
void report_to_stderr() { dup2(2, 1); }

std::string report(int number, int line) {
    char text[64];
    std::snprintf(text, sizeof text, "^Runtime error %03d at 0000:%04X\\.\r\n$", number, line);
    return text;
}

// Each statement runs in a child process, so redirecting its output leaves the test's own output
// alone. The call and __LINE__ must stay on the same source line, or the reported location no
// longer matches.
TEST(RealErrorsDeathTest, OverflowIs205AtTheCaller) {
    EXPECT_EXIT({ report_to_stderr(); real_add(largest, largest); }, ExitedWithCode(205), report(205, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_sub(largest, minus_largest); }, ExitedWithCode(205), report(205, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_mul(largest, two); }, ExitedWithCode(205), report(205, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_sqr(largest); }, ExitedWithCode(205), report(205, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_div(largest, half); }, ExitedWithCode(205), report(205, __LINE__));
}

// The divisor is judged first: zero by zero is still 200, not 207, and an exponent byte of 00
// makes a divisor zero even when its other bytes are FF.
TEST(RealErrorsDeathTest, ZeroDivisorIs200WhateverTheDividend) {
    EXPECT_EXIT({ report_to_stderr(); real_div(two, zero); }, ExitedWithCode(200), report(200, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_div(zero, zero); }, ExitedWithCode(200), report(200, __LINE__));
    EXPECT_EXIT(real_div(largest, bytes("00 FF FF FF FF FF")), ExitedWithCode(200), "") << "zero by its exponent byte";
}

TEST(RealErrorsDeathTest, InvalidOperationIs207) {
    EXPECT_EXIT({ report_to_stderr(); real_sqrt(real_from_integer(-1)); }, ExitedWithCode(207), report(207, __LINE__));
    EXPECT_EXIT({ report_to_stderr(); real_round(nearest_ratio(10000000000, 1)); }, ExitedWithCode(207), report(207, __LINE__));
    EXPECT_EXIT(real_round(nearest_ratio(4294967295, 2)), ExitedWithCode(207), "") << "2147483647.5";
    EXPECT_EXIT(real_round(nearest_ratio(-4294967297, 2)), ExitedWithCode(207), "") << "-2147483648.5";
    // A1 is 32 above 81, so this is 2^32, too large for the result.
    EXPECT_EXIT({ report_to_stderr(); real_trunc(bytes("A1 00 00 00 00 00")); }, ExitedWithCode(207), report(207, __LINE__));
}

// These calls run in the test process itself, so a wrongly raised error would end the whole run
// and not just fail one expectation.
TEST(RealErrors, NoErrorAtTheEdgeOfTheRange) {
    EXPECT_EQ(real_add(largest, zero), largest);
    EXPECT_EQ(real_mul(bytes("80 FF FF FF FF 7F"), two), bytes("81 FF FF FF FF 7F"));
    EXPECT_EQ(real_div(zero, two), zero);
    EXPECT_EQ(real_sqrt(zero), zero);
    // The sign bit is set, but the zero exponent byte takes precedence: the operand comes back
    // unchanged, without the error that -1 raises.
    EXPECT_EQ(real_sqrt(bytes("00 00 00 00 00 80")), bytes("00 00 00 00 00 80")) << "a zero by its exponent byte";
}

}  // namespace
