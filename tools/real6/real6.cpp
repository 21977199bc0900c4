// real6: the Real6 operations for people and tests.
//
//   real6 OPERATION OPERAND...   one operation; exit status 1 if it was bad input
//   real6 < lines                one operation per line, one result line each (lines.h)
//
// A Real6 operand is 12 hexadecimal digits, its six bytes in storage order (810000000000
// is 1). A run-time error of a checked form is the line "error N"; a line that cannot be
// understood is "bad input: " and the reason, on standard output when reading lines (it is
// the answer to that line), on standard error for the operation of the arguments. A failed
// read or write is reported on standard error and ends the tool with exit status 2, as a
// wrong option does.
#include <getopt.h>

#include <algorithm>
#include <string_view>

#include "answer.h"
#include "command_line.h"
#include "failure.h"
#include "lines.h"
#include "operations.h"
#include "output.h"

namespace {

using namespace real6_tool;

constexpr const char* command_name = "real6";

constexpr std::string_view usage =
    "Usage: real6 [OPTION]... OPERATION OPERAND...\n"
    "       real6 [OPTION]... < LINES\n"
    "\n"
    "Does the operations of the 6-byte real type: the one the arguments name, or, with\n"
    "none, one per line of standard input, with a result line for each.\n"
    "A real is 12 hexadecimal digits, its six bytes in storage order, byte 0 (the\n"
    "exponent) first: 810000000000 is 1, 810000000080 is -1.\n"
    "\n"
    "Operations: add X Y, sub X Y, mul X Y, div X Y, sqr X, int X, frac X, sin X,\n"
    "cos X, sqrt X, cmp X Y, trunc X, round X, from_int N, to_text X W D,\n"
    "from_text TOKEN (see real6(1)).\n"
    "\n"
    "  -h, --help     this text, then exit\n"
    "      --version  the version, then exit\n"
    "\n"
    "Exit status: 0 when answered (\"error N\" is an answer), 1 for bad input in the\n"
    "arguments, 2 for a wrong option or a failed read or write.\n";

int run_arguments(int count, char** arguments) {
    std::string_view tokens[token_limit];
    const auto given = static_cast<std::size_t>(count);
    const std::size_t kept = std::min(given, token_limit);
    for (std::size_t i = 0; i < kept; ++i) tokens[i] = arguments[i];
    answer out(answer_room());
    run_line({tokens, kept}, given, out);
    if (out.bad()) {
        // Bad input is an error of the command line here, not an answer: nothing goes to
        // standard output.
        report_line(out.text());
        return exit_bad_input;
    }
    if (!end_answer(out.text().size()) || !hand_over_output()) return exit_io_failure;
    return exit_answered;
}

}  // namespace

int main(int argc, char** argv) {
    static const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},
        {nullptr, 0, nullptr, 0},
    };
    // The wrong options are reported by command_line::option_error, with the typed text
    // shown visibly and in the same words on every host.
    opterr = 0;
    // "+": the options end at the operation (or at "--"), so that an operand such as -1
    // stays an operand.
    for (int read_at = optind, choice; (choice = getopt_long(argc, argv, "+h", options, nullptr)) != -1;
         read_at = optind) {
        switch (choice) {
            case 'h': return command_line::print_help(command_name, usage);
            case 'v': return command_line::print_version(command_name);
            default: return command_line::option_error(command_name, argv[read_at], options);
        }
    }
    return optind < argc ? run_arguments(argc - optind, argv + optind) : run_lines();
}
