// real6: the Real6 operations for people and tests.
//
//   real6 OPERATION OPERAND...   one operation; exit status 1 if it was bad input
//   real6 < lines                one operation per line, one result line each (lines.h)
//
// A Real6 operand is 12 hexadecimal digits, its six bytes in storage order (810000000000
// is 1). A run-time error of a checked form is the line "error N"; a line that cannot be
// understood is "bad input: " and the reason. A failed read or write is reported on
// standard error and ends the tool with exit status 2.
#include <algorithm>
#include <string_view>

#include "answer.h"
#include "failure.h"
#include "lines.h"
#include "operations.h"
#include "output.h"

namespace {

using namespace real6_tool;

int run_arguments(int argc, char** argv) {
    std::string_view tokens[token_limit];
    const auto count = static_cast<std::size_t>(argc - 1);
    const std::size_t kept = std::min(count, token_limit);
    for (std::size_t i = 0; i < kept; ++i) tokens[i] = argv[i + 1];
    answer out(answer_room());
    run_line({tokens, kept}, count, out);
    if (!end_answer(out.text().size()) || !hand_over_output()) return exit_io_failure;
    return out.bad() ? exit_bad_input : exit_answered;
}

}  // namespace

int main(int argc, char** argv) { return argc > 1 ? run_arguments(argc, argv) : run_lines(); }
