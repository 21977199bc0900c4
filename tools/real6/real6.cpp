// real6: the Real6 operations for people and tests.
//
//   real6 OPERATION OPERAND...   one operation; exit status 1 if it was bad input
//   real6 < lines                one operation per line, one result line each
//
// A Real6 operand is 12 hexadecimal digits, its six bytes in storage order (810000000000
// is 1). A run-time error of a checked form is the line "error N"; a line that cannot be
// understood is "bad input: " and the reason; blank lines are skipped.
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "answer.h"
#include "operations.h"

namespace {

using real6_tool::answer;

// An operation and its operands; the longest entry has three.
constexpr std::size_t token_limit = 4;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void answer_tokens(std::span<const std::string_view> tokens, std::size_t count, answer& out) {
    if (count > token_limit) {
        out.put_bad("too many operands");
    } else {
        real6_tool::run_line(tokens.first(count), out);
    }
}

void write_line(const answer& out) {
    std::fwrite(out.text().data(), 1, out.text().size(), stdout);
    std::putc('\n', stdout);
}

int run_arguments(int argc, char** argv) {
    std::string_view tokens[token_limit];
    const auto count = static_cast<std::size_t>(argc - 1);
    for (std::size_t i = 0; i < count && i < token_limit; ++i) tokens[i] = argv[i + 1];
    answer out;
    answer_tokens(tokens, count, out);
    write_line(out);
    return std::fflush(stdout) != 0 || out.bad() ? EXIT_FAILURE : EXIT_SUCCESS;
}

int run_lines() {
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) {
        std::string_view rest(line, static_cast<std::size_t>(length));
        std::string_view tokens[token_limit];
        std::size_t count = 0;
        for (;;) {
            while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
            if (rest.empty()) break;
            std::size_t end = 0;
            while (end < rest.size() && !is_blank(rest[end])) ++end;
            if (count < token_limit) tokens[count] = rest.substr(0, end);
            ++count;
            rest.remove_prefix(end);
        }
        if (count == 0) continue;
        answer out;
        answer_tokens(tokens, count, out);
        write_line(out);
    }
    std::free(line);
    return std::fflush(stdout) != 0 || std::ferror(stdout) ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) { return argc > 1 ? run_arguments(argc, argv) : run_lines(); }
