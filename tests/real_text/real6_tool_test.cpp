// The real6 tool's text operations, run as a user would: to_text shows the characters
// write_real stores, from_text what read_real gives for one token.
#include <gtest/gtest.h>

#include <string>

#include "exact_reals.h"
#include "process.h"

namespace {

using namespace real_text_test;

using real_test::hex_digits;

// Each input line is a command holding the value's hex digits, the width and the decimals. The
// tool quotes the resulting text, which makes leading fill spaces visible.
TEST(Real6Tool, ToText) {
    const std::string one = hex_digits(integer(1));
    auto r = test_support::run_program(REAL6_TOOL, "to_text " + one + " 17 -1\n" +  //
                                                       "to_text " + one + " 20 -1\n" +  // fill spaces included
                                                       "to_text " + hex_digits(ratio(-4, 1000)) + " 0 2\n" +
                                                       "to_text " + one + " 40000 -1\n");
    // A rejected line does not change the exit code, so the message has to be checked as well.
    EXPECT_EQ(r.exit_code, 0);
    std::string expected = "\" 1.0000000000E+00\"\n\"    1.0000000000E+00\"\n\"-0.00\"\n";
    // Only the three good results are compared exactly. The wording around the error for 40000,
    // which is above the 16-bit maximum of 32767, stays open.
    EXPECT_EQ(r.output.substr(0, expected.size()), expected);
    EXPECT_NE(r.output.find("bad input", expected.size()), std::string::npos) << "a width beyond 16 bits";
}

TEST(Real6Tool, FromText) {
    auto r = test_support::run_program(REAL6_TOOL, "from_text 3.5\nfrom_text 1E39\nfrom_text -0\nfrom_text " +
                                                       std::string(63, '0') + "123\n");
    EXPECT_EQ(r.exit_code, 0);
    // The last token is 63 zeros and then 123, so its first 64 characters end at the 1 and the
    // value is 1.
    EXPECT_EQ(r.output, hex_digits(ratio(7, 2)) + "\nerror 106\n" + hex_digits(console::Real6{}) + "\n" +
                            hex_digits(integer(1)) + "\n")
        << "a token of more than 64 characters reads as its first 64";
}

}  // namespace
