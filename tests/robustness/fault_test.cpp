// Every program with its streams failing for real: standard input closed; standard output
// closed, full, a pipe whose reader has gone, a file that may not grow; input that ends
// inside a token. Each run ends with its documented exit code and keeps the output that
// was written before the fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "programs.h"

namespace {

using namespace robustness;

class Faults : public testing::TestWithParam<std::string> {};

// The first read fails with error 6; the report follows the output written before it.
TEST_P(Faults, ClosedInputIsError6AfterTheOutputBeforeIt) {
    const std::string full = full_output(GetParam());
    const auto run = run_program(program_path(GetParam()), "", streams(input_kind::closed, output_kind::file));
    ASSERT_TRUE(ends_as_documented(run, {6}));
    const std::string before = without_report(run.output);
    EXPECT_FALSE(before.empty()) << "every program writes a prompt before it reads";
    EXPECT_EQ(escaped(full.substr(0, before.size())), escaped(before));
}

// Output that cannot reach standard output is a failure with its own number, never a
// signal and never a success.
TEST_P(Faults, LostOutputEndsWithItsErrorNumber) {
    const struct {
        const char* name;
        output_kind output;
        int exit_code;
    } faults[] = {
        {"standard output closed", output_kind::closed, 6},
        {"standard output /dev/full", output_kind::full_device, 101},
        {"a pipe whose reader has gone", output_kind::gone_reader, 109},
    };
    for (const auto& fault : faults) {
        const auto run = run_program(program_path(GetParam()), ones_to_the_end(), streams(input_kind::file, fault.output));
        EXPECT_TRUE(ends_as_documented(run, {fault.exit_code}, false)) << fault.name;
    }
}

// A file that may not grow past a limit keeps exactly the output's first bytes up to it,
// and the program ends with 101: a limit of 0, half the output, all but its last byte.
TEST_P(Faults, FileThatMayNotGrowKeepsWhatFitted) {
    const std::string full = full_output(GetParam());
    ASSERT_GT(full.size(), 1u);
    for (std::size_t limit : {std::size_t{0}, full.size() / 2, full.size() - 1}) {
        const auto run = run_program(program_path(GetParam()), ones_to_the_end(),
                                     streams(input_kind::file, output_kind::file, limit));
        EXPECT_TRUE(ends_as_documented(run, {101}, false)) << "limit " << limit;
        EXPECT_EQ(escaped(run.output), escaped(full.substr(0, limit))) << "limit " << limit;
    }
}

// Input that ends inside a token reads as though the line had ended there: the same
// output and the same end as with the line end after it.
TEST_P(Faults, InputEndingInsideATokenReadsAsALineEnd) {
    const char* tokens[] = {"12", "-7", "$1F", "3.5", "2.5E-1", "1E", "+", "x"};
    for (int answered : {0, 1, 2, 4}) {
        for (const char* token : tokens) {
            std::string input;
            for (int i = 0; i < answered; ++i) input += "1\n";
            input += token;
            SCOPED_TRACE(escaped(input));
            const auto cut = run_program(program_path(GetParam()), input, streams(input_kind::pipe, output_kind::file));
            const auto ended = run_program(program_path(GetParam()), input + "\r\n", streams(input_kind::file, output_kind::file));
            ASSERT_TRUE(ends_as_documented(cut, input_exit_codes()));
            EXPECT_EQ(cut.exit_code, ended.exit_code);
            EXPECT_EQ(escaped(cut.output), escaped(ended.output));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Faults, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

}  // namespace
