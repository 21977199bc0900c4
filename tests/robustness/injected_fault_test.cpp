// Every read, write and close of a run made to fail in turn, by the fault interposer
// (fault_interposer.cpp): for each dialogue, each kind of call, each errno, and each n
// from 1 to the number of calls of that kind in the fault-free run, one run whose n-th
// call fails. A retried failure (EINTR three times in a row, EAGAIN, a call that moves
// one byte) must not change a byte or the exit code; any other ends the run with the
// errno's documented run-time error, exactly one report as the last line, after output
// that is the start of the fault-free output. The one exception is a failure of the
// report's own write, which leaves the output without it and the exit code as it was.
//
// Every program on two dialogues; FAULT_SWEEP=full adds four more (CR-ended lines, the
// largest matrices, a token that is not a number, no input at all). Each test prints its
// counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "programs.h"

namespace {

using namespace robustness;
using test_support::temporary_file;

struct injected_fault {
    const char* errno_name;
    int exit_code;  // the run-time error it ends with; 0: retried, changes nothing
};

const injected_fault injected_faults[] = {
    {"EIO", 162}, {"ENOSPC", 101}, {"EPIPE", 109}, {"EBADF", 6}, {"EINTR", 0}, {"EAGAIN", 0}, {"short", 0},
};

const char* const call_kinds[] = {"read", "write", "close"};

struct traced_run {
    run_result run;
    std::string calls;  // the interposer's log: r, w, c per call; upper case for the failed one

    long count(char letter) const {
        long n = 0;
        for (char c : calls) n += c == letter || c == letter - 'a' + 'A';
        return n;
    }
    bool met_the_fault() const {
        for (char c : calls)
            if (c >= 'A' && c <= 'Z') return true;
        return false;
    }
};

traced_run run_traced(const std::string& program, const std::string& input, std::vector<std::string> fault) {
    temporary_file log;
    run_options options = streams(input_kind::file, output_kind::file);
    options.environment = std::move(fault);
    options.environment.push_back("LD_PRELOAD=" FAULT_INTERPOSER);
    options.environment.push_back("FAULT_LOG=" + log.path);
    // The sanitizers' runtime wants to come first; the interposer passes every call on to it.
    options.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    traced_run traced{run_program(program_path(program), input, options), {}};
    traced.calls = log.contents();
    return traced;
}

std::vector<std::string> dialogues() {
    std::vector<std::string> out = {ones_to_the_end()};
    // Each answer behind 125 blanks, so that nearly every answer takes a refill of its own
    // and the refills end at ever other places in the line: in the blanks, in the number,
    // between the CR and the LF.
    std::string padded;
    for (int i = 0; i < 64; ++i) padded += std::string(125, ' ') + "-7\r\n";
    out.push_back(padded);
    if (const char* sweep = std::getenv("FAULT_SWEEP"); sweep != nullptr && std::string(sweep) == "full") {
        std::string cr_ended, tens;
        for (int i = 0; i < 200; ++i) cr_ended += "$1F\r";
        for (int i = 0; i < 130; ++i) tens += "10\n";  // the largest matrices
        out.push_back(cr_ended);
        out.push_back(tens);
        out.push_back("12x\n1\n1\n1\n");
        out.push_back("");
    }
    return out;
}

// The last line of the output when it is a run-time error report, or empty.
std::string report_of(const std::string& output) { return output.substr(without_report(output).size()); }

// Where two outputs part, for a message that stays short.
std::string first_difference(const std::string& got, const std::string& expected) {
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return "byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " differs from the fault-free " +
           std::to_string(expected.size()) + ": " + escaped(got.substr(at, 24)) + " for " +
           escaped(expected.substr(at, 24));
}

// Why a faulted run breaks the rules, or empty.
std::string violation(const traced_run& faulted, const traced_run& clean, const injected_fault& fault, char kind,
                      long n) {
    const run_result& run = faulted.run;
    if (!faulted.met_the_fault()) return "the fault was never met";
    if (fault.exit_code == 0) {
        if (run.exit_code != clean.run.exit_code) return "exit code " + std::to_string(run.exit_code);
        if (run.output != clean.run.output) return "output changed: " + first_difference(run.output, clean.run.output);
        return {};
    }
    const std::string clean_output = without_report(clean.run.output);
    // A program already ending with a run-time error keeps it when a later call fails;
    // when the failing call is the report's own write, the report is lost.
    const bool already_ending = clean.run.exit_code != 0 && run.exit_code == clean.run.exit_code;
    if (already_ending && kind == 'w' && n == clean.count('w')) {
        if (run.output != clean_output) return "output without the report changed: " + first_difference(run.output, clean_output);
        return {};
    }
    const std::set<int> allowed = already_ending ? std::set<int>{clean.run.exit_code} : std::set<int>{fault.exit_code};
    if (auto ends = ends_as_documented(run, allowed); !ends)
        return std::string(ends.message()) + ": " + escaped(report_of(run.output));
    if (already_ending && report_of(run.output) != report_of(clean.run.output))
        return "another report: " + escaped(report_of(run.output));
    const std::string before = without_report(run.output);
    if (before.size() > clean_output.size() || clean_output.compare(0, before.size(), before) != 0)
        return "output is not the start of the fault-free output: " + first_difference(before, clean_output);
    return {};
}

class InjectedFaults : public testing::TestWithParam<std::string> {};

TEST_P(InjectedFaults, EveryCallFailingInTurnEndsAsDocumented) {
    const std::string& program = GetParam();
    std::map<std::string, long> runs_by_fault;
    long runs = 0;
    for (const std::string& input : dialogues()) {
        SCOPED_TRACE("input " + escaped(input.substr(0, 40)));
        const traced_run clean = run_traced(program, input, {});
        ASSERT_TRUE(ends_as_documented(clean.run, input_exit_codes()));
        ASSERT_GT(clean.count('r') + clean.count('w'), 0) << "no call passed the interposer";
        for (const char* kind : call_kinds) {
            for (const injected_fault& fault : injected_faults) {
                if (kind[0] == 'c' && std::string(fault.errno_name) == "short") continue;
                for (long n = 1; n <= clean.count(kind[0]); ++n) {
                    const traced_run faulted = run_traced(
                        program, input,
                        {std::string("FAULT_CALL=") + kind, "FAULT_AT=" + std::to_string(n),
                         std::string("FAULT_ERRNO=") + fault.errno_name});
                    const std::string why = violation(faulted, clean, fault, kind[0], n);
                    EXPECT_TRUE(why.empty()) << kind << " " << n << " of " << clean.count(kind[0]) << " failing with "
                                             << fault.errno_name << ": " << why;
                    ++runs_by_fault[std::string(kind) + " " + fault.errno_name];
                    ++runs;
                }
            }
        }
    }
    std::string counts;
    for (const auto& [fault, n] : runs_by_fault) counts += " " + fault + ":" + std::to_string(n);
    std::printf("%s: %ld runs with an injected fault;%s\n", program.c_str(), runs, counts.c_str());
}

INSTANTIATE_TEST_SUITE_P(Programs, InjectedFaults, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

}  // namespace
