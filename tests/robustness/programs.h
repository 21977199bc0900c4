// The programs under test and what every run of one must show, whatever its input and
// whatever became of its streams.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "pty_session.h"

namespace robustness {

using namespace std::chrono_literals;
using test_support::escaped;
using test_support::input_kind;
using test_support::output_kind;
using test_support::run_options;
using test_support::run_program;
using test_support::run_result;

// A program ends at once when its input ends; a run still going after this long hangs,
// on any machine and under the sanitizers.
inline constexpr std::chrono::milliseconds hang_limit = 10s;

// The options of every run here: these streams, and the hang limit.
run_options streams(input_kind input, output_kind output, rlim_t file_size_limit = RLIM_INFINITY);

// Every exercise program, by name, as the build lists them.
const std::vector<std::string>& exercise_programs();
std::string program_path(const std::string& name);

// The numbers a program may end with: 0 and the documented run-time errors.
const std::set<int>& documented_exit_codes();
// Those a program meets with working streams: its input and its arithmetic alone.
const std::set<int>& input_exit_codes();

// The run ended by itself, not by a signal and not hung, with one of `allowed`. When
// `report_visible` (its output was read back in full), the output ends with exactly one
// run-time error report whose number is the exit code, or has none for exit code 0.
testing::AssertionResult ends_as_documented(const run_result& run, const std::set<int>& allowed,
                                            bool report_visible = true);

// The output without its last line when that is a run-time error report.
std::string without_report(const std::string& output);

// The answer "1" on every line, more lines than any program asks for: every program runs
// to its normal end on it.
const std::string& ones_to_the_end();

// The whole output of a normal run on ones_to_the_end(), to a file.
std::string full_output(const std::string& program);

}  // namespace robustness
