// Every read, write and close of a run made to fail in turn, by the fault interposer
// (fault_interposer.cpp): for each dialogue, each kind of call, each errno, and each n
// from 1 to the number of calls of that kind in the fault-free run, one run whose n-th
// call fails. A retried failure (EINTR three times in a row, EAGAIN, a call that moves
// one byte) must not change a byte or the exit code; any other ends the run with the
// errno's documented run-time error, exactly one report as the last line, after output
// that is the start of the fault-free output. A program already ending with a run-time
// error keeps it; a failure of the report's own write leaves the output without it.
//
// Every program on two dialogues; FAULT_SWEEP=full adds four more (CR-ended lines, the
// largest matrices, a token that is not a number, no input at all). Each test prints its
// counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "programs.h"

namespace {

using namespace robustness;
using test_support::temporary_file;

struct injected_fault {
    const char* errno_name;
    int exit_code;        // the run-time error it ends with; 0: retried, changes nothing
    const char* kinds;    // the calls it is made on: r, w, c
    bool partial = false;  // moves part of the bytes, and the next call of its kind fails
};

// A write that takes nothing is no error of its own, but it must not be tried for ever:
// it ends the program as a full disk does. A call that is partly done before the next
// fails is what a filling disk or a failing device does in the middle of a transfer.
const injected_fault injected_faults[] = {
    {"EIO", 162, "rwc"},   {"ENOSPC", 101, "rwc"}, {"EPIPE", 109, "rwc"},
    {"EBADF", 6, "rwc"},   {"EINTR", 0, "rwc"},    {"EAGAIN", 0, "rwc"},
    {"short", 0, "rw"},    {"zero", 101, "w"},     {"partial-EIO", 162, "rw", true},
    {"partial-ENOSPC", 101, "w", true},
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
    long faults_met() const {
        long n = 0;
        for (char c : calls) n += c >= 'A' && c <= 'Z';
        return n;
    }
    bool met_the_fault() const { return faults_met() > 0; }
};

// What is run: a program or the tool, its arguments and its standard input.
struct subject {
    std::string path;
    std::vector<std::string> arguments;
    std::string input;
};

traced_run run_traced(const subject& what, std::vector<std::string> fault) {
    temporary_file log;
    run_options options = streams(input_kind::file, output_kind::file);
    options.arguments = what.arguments;
    options.capture_errors = true;
    options.environment = std::move(fault);
    options.environment.push_back("LD_PRELOAD=" FAULT_INTERPOSER);
    options.environment.push_back("FAULT_LOG=" + log.path);
    // The sanitizers' runtime wants to come first; the interposer passes every call on to it.
    options.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    traced_run traced{run_program(what.path, what.input, options), {}};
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
    // The part of a partial call is taken like any short one; when no call of its kind
    // follows, nothing fails.
    if (fault.exit_code == 0 || (fault.partial && faulted.faults_met() == 1)) {
        if (run.exit_code != clean.run.exit_code) return "exit code " + std::to_string(run.exit_code);
        if (run.output != clean.run.output) return "output changed: " + first_difference(run.output, clean.run.output);
        return {};
    }
    const std::string clean_output = without_report(clean.run.output);
    // A program already ending with a run-time error keeps it when a later call fails;
    // when the failing call is the report's own write, the report is lost.
    const bool already_ending = clean.run.exit_code != 0 && run.exit_code == clean.run.exit_code;
    if (already_ending && kind == 'w' && n == clean.count('w')) {
        // A partial write of the report leaves the start of it.
        const std::string& whole = clean.run.output;
        const bool start_of_report = fault.partial && run.output.size() >= clean_output.size() &&
                                     run.output.size() < whole.size() && whole.compare(0, run.output.size(), run.output) == 0;
        if (run.output != clean_output && !start_of_report)
            return "output without the report changed: " + first_difference(run.output, clean_output);
        return {};
    }
    // A refill that fails inside a token leaves the part collected before it, and when
    // that is no number by itself ("-" of "-7") the conversion's 106 replaces the read
    // error, as every failing step of a read stores its code.
    std::set<int> allowed = already_ending ? std::set<int>{clean.run.exit_code} : std::set<int>{fault.exit_code};
    if (kind == 'r') allowed.insert(106);
    if (auto ends = ends_as_documented(run, allowed); !ends)
        return std::string(ends.message()) + ": " + escaped(report_of(run.output));
    if (already_ending && report_of(run.output) != report_of(clean.run.output))
        return "another report: " + escaped(report_of(run.output));
    const std::string before = without_report(run.output);
    if (before.size() > clean_output.size() || clean_output.compare(0, before.size(), before) != 0)
        return "output is not the start of the fault-free output: " + first_difference(before, clean_output);
    return {};
}

// Why a faulted run breaks the rules, or empty; given the run, the fault-free run, the
// fault, the kind of call and n.
using rule = std::string (*)(const traced_run&, const traced_run&, const injected_fault&, char, long);

// Runs every fault at every call of `what` and checks each run by `broken`; returns the
// number of runs by kind of call and errno.
std::map<std::string, long> sweep(const subject& what, rule broken) {
    std::map<std::string, long> runs;
    const traced_run clean = run_traced(what, {});
    EXPECT_GT(clean.count('r') + clean.count('w'), 0) << "no call passed the interposer";
    for (const char* kind : call_kinds) {
        for (const injected_fault& fault : injected_faults) {
            if (std::string(fault.kinds).find(kind[0]) == std::string::npos) continue;
            for (long n = 1; n <= clean.count(kind[0]); ++n) {
                const traced_run faulted = run_traced(what, {std::string("FAULT_CALL=") + kind, "FAULT_AT=" + std::to_string(n),
                                                             std::string("FAULT_ERRNO=") + fault.errno_name});
                const std::string why = broken(faulted, clean, fault, kind[0], n);
                EXPECT_TRUE(why.empty()) << kind << " " << n << " of " << clean.count(kind[0]) << " failing with "
                                         << fault.errno_name << ": " << why;
                ++runs[std::string(kind) + " " + fault.errno_name];
            }
        }
    }
    return runs;
}

void print_counts(const std::string& name, const std::map<std::string, long>& runs) {
    long total = 0;
    std::string counts;
    for (const auto& [fault, n] : runs) {
        counts += " " + fault + ":" + std::to_string(n);
        total += n;
    }
    std::printf("%s: %ld runs with an injected fault;%s\n", name.c_str(), total, counts.c_str());
}

class InjectedFaults : public testing::TestWithParam<std::string> {};

TEST_P(InjectedFaults, EveryCallFailingInTurnEndsAsDocumented) {
    std::map<std::string, long> runs;
    for (const std::string& input : dialogues()) {
        SCOPED_TRACE("input " + escaped(input.substr(0, 40)));
        const subject program{program_path(GetParam()), {}, input};
        ASSERT_TRUE(ends_as_documented(run_traced(program, {}).run, input_exit_codes()));
        for (const auto& [fault, n] : sweep(program, violation)) runs[fault] += n;
    }
    print_counts(GetParam(), runs);
}

INSTANTIATE_TEST_SUITE_P(Programs, InjectedFaults, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

// Each error a write or a read may meet ends the program with its own number: the first
// write (the opening line, to a file) or the first read fails with it.
TEST(InjectedFaults, EveryErrorEndsWithItsNumber) {
    const struct {
        const char* errno_name;
        int exit_code;
    } rows[] = {
        {"EPERM", 5},        {"EACCES", 5},     {"EROFS", 5},   {"EISDIR", 5},   {"EBADF", 6},
        {"ENOMEM", 8},       {"ENOSPC", 101},   {"EDQUOT", 101}, {"EFBIG", 101}, {"EPIPE", 109},
        {"ECONNRESET", 109}, {"ENXIO", 152},    {"ENODEV", 152}, {"EIO", 162},   {"EINVAL", 31},
    };
    const subject addition{program_path("addition"), {}, "2\n3\n\n"};
    for (const auto& r : rows) {
        for (const char* kind : {"read", "write"}) {
            const traced_run run = run_traced(addition, {std::string("FAULT_CALL=") + kind, "FAULT_AT=1",
                                                         std::string("FAULT_ERRNO=") + r.errno_name});
            EXPECT_TRUE(run.met_the_fault()) << kind << " " << r.errno_name;
            EXPECT_EQ(run.run.exit_code, r.exit_code) << kind << " " << r.errno_name;
        }
    }
}

// A terminal hands every statement over at once; a write there that takes no byte ends
// the program with 101 as it does for a file, rather than losing the statement or trying
// for ever.
TEST(InjectedFaults, WriteThatTakesNothingAtATerminalIs101) {
    for (const char* n : {"1", "2"}) {
        test_support::pty_session session(program_path("addition"),
                                          test_support::pty_options{.environment = {"LD_PRELOAD=" FAULT_INTERPOSER,
                                                                                    "FAULT_CALL=write", std::string("FAULT_AT=") + n,
                                                                                    "FAULT_ERRNO=zero",
                                                                                    "ASAN_OPTIONS=verify_asan_link_order=0"}});
        EXPECT_TRUE(session.exits_with(101)) << "write " << n;
        EXPECT_TRUE(std::regex_search(session.output(), std::regex("Runtime error 101 at 0000:[0-9A-F]{4}\\.\r\r\n$")))
            << "write " << n << ": " << escaped(session.output());
    }
}

// The tool: a failed read or write ends it with 2 and one line on standard error that
// names the stream and the reason; its answers before that are the start of the
// fault-free answers. A retried failure changes nothing.
std::string tool_violation(const traced_run& faulted, const traced_run& clean, const injected_fault& fault, char,
                           long) {
    const run_result& run = faulted.run;
    if (!faulted.met_the_fault()) return "the fault was never met";
    if (run.signal != 0 || run.hung) return "ended by a signal or hung";
    if (fault.exit_code == 0 || (fault.partial && faulted.faults_met() == 1)) {
        if (run.exit_code != clean.run.exit_code) return "exit code " + std::to_string(run.exit_code);
        if (run.output != clean.run.output) return "output changed: " + first_difference(run.output, clean.run.output);
        if (run.errors != clean.run.errors) return "standard error changed: " + escaped(run.errors);
        return {};
    }
    if (run.exit_code != 2) return "exit code " + std::to_string(run.exit_code) + ", standard error " + escaped(run.errors);
    static const std::regex report("real6: cannot (read standard input|write standard output): [^\n]+\n");
    if (!std::regex_match(run.errors, report)) return "standard error is not one report: " + escaped(run.errors);
    const std::string& answers = clean.run.output;
    if (run.output.size() > answers.size() || answers.compare(0, run.output.size(), run.output) != 0)
        return "output is not the start of the fault-free output: " + first_difference(run.output, answers);
    return {};
}

TEST(InjectedFaults, Real6ToolEndsAsDocumented) {
    std::string lines = "from_text 2.5E-1\ndiv 810000000000 000000000000\r\nround 800000000000\rbogus\n\n";
    for (int i = 0; i < 40; ++i) lines += "  sqrt 820000000000\r\nto_text 81FA33F30435 17 -1\n";
    std::vector<subject> subjects = {
        {REAL6_TOOL, {}, lines},
        {REAL6_TOOL, {}, "add 810000000000 810000000000\n"},
        {REAL6_TOOL, {"sqrt", "820000000000"}, ""},
    };
    if (const char* sweep = std::getenv("FAULT_SWEEP"); sweep != nullptr && std::string(sweep) == "full") {
        std::string many;  // several reads of the tool's buffer
        for (int i = 0; i < 600; ++i) many += "mul 820000000000 81FA33F30435\r\nbad line " + std::to_string(i) + "\r";
        subjects.push_back({REAL6_TOOL, {}, many});
    }
    std::map<std::string, long> runs;
    for (const subject& tool : subjects) {
        SCOPED_TRACE("arguments " + std::to_string(tool.arguments.size()) + ", input " + escaped(tool.input.substr(0, 40)));
        const run_result clean = run_traced(tool, {}).run;
        ASSERT_EQ(clean.exit_code, 0);
        ASSERT_EQ(clean.errors, "");
        for (const auto& [fault, n] : sweep(tool, tool_violation)) runs[fault] += n;
    }
    print_counts("real6", runs);
}

}  // namespace
