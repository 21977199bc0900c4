// The real6 tool run as a program: its operation names, error lines and bad input, line
// by line from standard input and as one operation from the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "exact.h"
#include "process.h"
#include "values.h"

namespace {

using real_test::bytes;
using real_test::nearest_ratio;

std::string hex(console::Real6 x) { return real_test::hex_digits(x); }
std::string hex(const char* spaced) { return hex(bytes(spaced)); }

std::string run_lines(const std::string& input) {
    const test_support::run_result result = test_support::run_program(REAL6_TOOL, input);
    EXPECT_EQ(result.exit_code, 0);
    return result.output;
}

struct command_result {
    std::string output;
    int exit_code;
};

command_result run_command(const std::string& arguments) {
    command_result result{"", -1};
    FILE* pipe = popen((std::string("'") + REAL6_TOOL + "' " + arguments).c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[256];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

struct row {
    std::string line;
    std::string expected;
};

void expect_lines(const std::vector<row>& rows) {
    std::string input, expected;
    for (const row& r : rows) {
        input += r.line + "\n";
        expected += r.expected + "\n";
    }
    EXPECT_EQ(run_lines(input), expected);
}

const std::string one = hex(real_test::one);
const std::string minus_one = hex(real_test::minus_one);
const std::string two = hex(real_test::two);
const std::string zero = hex(real_test::zero);
const std::string largest = hex(real_test::largest);

TEST(Real6Tool, AnswersEveryOperation) {
    expect_lines({
        {"add " + one + " " + hex("59 00 00 00 00 00"), hex("81 01 00 00 00 00")},
        {"sub " + two + " " + one, one},
        {"mul " + two + " " + minus_one, hex("82 00 00 00 00 80")},
        {"div " + one + " " + two, hex("80 00 00 00 00 00")},
        {"sqr " + hex(nearest_ratio(10, 1)), hex(nearest_ratio(100, 1))},
        {"int " + hex(nearest_ratio(-27, 10)), hex(nearest_ratio(-2, 1))},
        {"frac " + hex(nearest_ratio(5, 2)), hex(nearest_ratio(1, 2))},
        {"sqrt " + two, hex("81 FA 33 F3 04 35")},
        {"sin " + one, hex("80 48 78 A4 6A 57")},
        {"cos " + zero, hex("80 FA FF FF FF 7F")},
        {"cmp " + minus_one + " " + zero, "-1"},
        {"cmp " + one + " " + one, "0"},
        {"cmp " + two + " " + one, "1"},
        {"trunc " + hex(nearest_ratio(-27, 10)), "-2"},
        {"round " + hex(nearest_ratio(-5, 2)), "-3"},
        {"round " + hex(real_test::nearest_ratio(-2147483647 - 1, 1)), "-2147483648"},
        {"from_int -32768", hex("90 00 00 00 00 80")},
        {"from_int +10", hex("84 00 00 00 00 20")},
    });
}

TEST(Real6Tool, WritesTheRunTimeErrorOfTheCheckedForm) {
    expect_lines({
        {"add " + largest + " " + largest, "error 205"},
        {"sub " + largest + " " + hex(real_test::minus_largest), "error 205"},
        {"mul " + largest + " " + two, "error 205"},
        {"sqr " + largest, "error 205"},
        {"div " + largest + " " + hex(real_test::half), "error 205"},
        {"div " + one + " " + zero, "error 200"},
        {"div " + zero + " " + zero, "error 200"},
        {"sqrt " + minus_one, "error 207"},
        {"trunc " + hex("A1 00 00 00 00 00"), "error 207"},
        {"round " + hex(nearest_ratio(4294967295, 2)), "error 207"},
        {"mul " + hex(real_test::smallest) + " " + hex(real_test::half), zero},
    });
}

TEST(Real6Tool, ExplainsBadInputAndGoesOn) {
    expect_lines({
        {"nosuch " + one, "bad input: unknown operation 'nosuch'"},
        {"add " + one, "bad input: 'add' takes 2 operands, not 1"},
        {"sqrt " + one + " " + one, "bad input: 'sqrt' takes 1 operand, not 2"},
        {"sqrt 81000000000", "bad input: '81000000000' is not 12 hexadecimal digits"},
        {"sqrt 81000000000G", "bad input: '81000000000G' is not 12 hexadecimal digits"},
        {"from_int 2147483648", "bad input: '2147483648' is not a 32-bit signed decimal integer"},
        {"from_int 12x", "bad input: '12x' is not a 32-bit signed decimal integer"},
        {"from_int -", "bad input: '-' is not a 32-bit signed decimal integer"},
        {"add 1 2 3 4 5", "bad input: too many operands"},
        {"ADD " + one + " " + one, "bad input: unknown operation 'ADD'"},
        {"add " + one + " " + one, two},
    });
}

TEST(Real6Tool, SkipsBlankLinesAndTakesAnyBlanks) {
    EXPECT_EQ(run_lines("\n   \n\tsqrt\t" + two + "  \r\n\ncmp 810000000000 810000000080\n"),
              hex("81 FA 33 F3 04 35") + "\n1\n");
    EXPECT_EQ(run_lines("sqr 8400000000" + std::string("20")), hex(nearest_ratio(100, 1)) + "\n")
        << "a last line without its line end";
    EXPECT_EQ(run_lines("cmp 81fa33f30435 81FA33F30435\n"), "0\n") << "lower-case digits";
}

TEST(Real6Tool, DoesOneOperationFromTheCommandLine) {
    command_result r = run_command("add " + one + " " + one);
    EXPECT_EQ(r.output, two + "\n");
    EXPECT_EQ(r.exit_code, 0);
    r = run_command("div " + one + " " + zero);
    EXPECT_EQ(r.output, "error 200\n");
    EXPECT_EQ(r.exit_code, 0) << "a run-time error is an answer";
    r = run_command("frobnicate");
    EXPECT_EQ(r.output, "bad input: unknown operation 'frobnicate'\n");
    EXPECT_EQ(r.exit_code, 1);
    r = run_command("round");
    EXPECT_EQ(r.output, "bad input: 'round' takes 1 operand, not 0\n");
    EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
