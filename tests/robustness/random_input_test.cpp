// Every program on many random inputs: it ends by itself, with 0 or a documented run-time
// error, the report (if any) as its one last line, and the same bytes whether it talks to
// files or to pipes. ROBUSTNESS_RUNS sets the inputs per program and kind (default 20).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "programs.h"
#include "random_text.h"

namespace {

using namespace robustness;
long runs_per_kind() { return count_setting("ROBUSTNESS_RUNS", 20); }

char byte_in(random_source& r, int low, int high) {
    return static_cast<char>(low + static_cast<int>(below(r, static_cast<std::size_t>(high - low + 1))));
}

std::string sign(random_source& r) {
    const char* signs[] = {"", "", "-", "+", "--"};
    return signs[below(r, 5)];
}

std::string blanks(random_source& r) {
    const char kinds[] = {' ', ' ', '\t', '\0', '\x01', '\x0b', '\x1f'};
    std::string out;
    for (std::size_t i = below(r, 5) + 1; i > 0; --i) out += kinds[below(r, sizeof kinds)];
    return out;
}

// A number in any of the typed forms, or something that nearly is one.
std::string number(random_source& r) {
    switch (below(r, 6)) {
        case 0: return sign(r) + digits(r, below(r, 5) + 1);
        case 1: return sign(r) + digits(r, below(r, 14) + 1);  // past 32 bits at times
        case 2: {
            std::string hex = sign(r) + "$";
            for (std::size_t i = below(r, 11); i > 0; --i) hex += "0123456789abcdefABCDEFg"[below(r, 23)];
            return hex;
        }
        case 3: return sign(r) + digits(r, below(r, 4)) + "." + digits(r, below(r, 4));
        case 4: {
            const char* marks[] = {"E", "e", "E+", "E-", "E$"};
            return sign(r) + digits(r, below(r, 3) + 1) + "." + digits(r, below(r, 12)) + marks[below(r, 5)] +
                   digits(r, below(r, 3));
        }
        default: {
            std::string junk;
            for (std::size_t i = below(r, 70) + 1; i > 0; --i) junk += byte_in(r, 33, 255);
            return junk;
        }
    }
}

// Any bytes at all.
std::string random_bytes(random_source& r) {
    std::string out;
    for (std::size_t i = below(r, 4096); i > 0; --i) out += static_cast<char>(r());
    return out;
}

// What a user might type, and worse: numbers of every form, blanks of every kind and line
// ends in any order, now and then the end-of-file mark.
std::string random_tokens(random_source& r) {
    std::string out;
    for (std::size_t i = below(r, 120); i > 0; --i) {
        switch (below(r, 50)) {
            case 0: out += '\x1a'; break;
            default:
                out += number(r);
                if (below(r, 2) == 0) out += blanks(r);
                if (below(r, 3) != 0) out += line_end(r);
        }
    }
    return out;
}

// Lines far longer than the 128-byte input buffer, among short answers.
std::string long_lines(random_source& r) {
    std::string out;
    for (std::size_t i = below(r, 4) + 1; i > 0; --i) {
        const std::size_t length = 1000 + below(r, 200000);
        switch (below(r, 4)) {
            case 0: out += digits(r, length); break;
            case 1: out += std::string(length, ' ') + number(r); break;
            case 2: out += number(r) + std::string(length, 'x'); break;
            default:
                for (std::size_t k = 0; k < length / 8; ++k) out += number(r) + " ";
        }
        out += line_end(r) + number(r) + line_end(r);
    }
    return out;
}

// NUL bytes around and between the numbers.
std::string nul_bytes(random_source& r) {
    std::string out;
    for (std::size_t i = below(r, 40); i > 0; --i) {
        out += std::string(below(r, 300), '\0');
        if (below(r, 2) == 0) out += number(r);
        if (below(r, 2) == 0) out += line_end(r);
    }
    return out;
}

// Answers with the end-of-file mark anywhere: first, inside a token, between CR and LF.
std::string end_of_file_marks(random_source& r) {
    std::string out;
    for (std::size_t i = below(r, 30) + 1; i > 0; --i) out += number(r) + line_end(r);
    for (std::size_t i = below(r, 3) + 1; i > 0; --i) out.insert(below(r, out.size() + 1), 1, '\x1a');
    return out;
}

struct input_generator {
    const char* name;
    std::string (*make)(random_source&);
};

void PrintTo(const input_generator& generator, std::ostream* out) { *out << generator.name; }

const input_generator generators[] = {
    {"random_bytes", random_bytes},   {"random_tokens", random_tokens},
    {"long_lines", long_lines},       {"nul_bytes", nul_bytes},
    {"end_of_file_marks", end_of_file_marks},
};

std::string shown(const std::string& input) {
    constexpr std::size_t most = 300;
    return "\"" + escaped(input.substr(0, most)) + "\"" + (input.size() > most ? "..." : "") + " (" +
           std::to_string(input.size()) + " bytes)";
}

class RandomInput : public testing::TestWithParam<std::tuple<std::string, input_generator>> {};

TEST_P(RandomInput, EndsAsDocumentedAndAlikeThroughFilesAndPipes) {
    const auto& [program, generator] = GetParam();
    const std::uint64_t seed = std::hash<std::string>{}(program + generator.name);
    random_source random(seed);
    for (long i = 0; i < runs_per_kind(); ++i) {
        const std::string input = generator.make(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", input " + std::to_string(i) + ": " + shown(input));
        const auto from_file = run_program(program_path(program), input, streams(input_kind::file, output_kind::file));
        ASSERT_TRUE(ends_as_documented(from_file, input_exit_codes()));
        const auto from_pipe = run_program(program_path(program), input, streams(input_kind::pipe, output_kind::pipe));
        ASSERT_TRUE(ends_as_documented(from_pipe, input_exit_codes()));
        ASSERT_EQ(from_pipe.exit_code, from_file.exit_code);
        ASSERT_EQ(escaped(from_pipe.output), escaped(from_file.output));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomInput,
                         testing::Combine(testing::ValuesIn(exercise_programs()), testing::ValuesIn(generators)),
                         [](const auto& row) {
                             return std::get<0>(row.param) + "_" + std::get<1>(row.param).name;
                         });

// The real6 tool reads one operation a line (ended by LF, CR or CR LF): whatever the
// bytes, it answers every line that holds a token, or is longer than its limit of 4096
// bytes, with one line, and ends with 0.
TEST(RandomInput, Real6ToolAnswersEveryLine) {
    constexpr std::size_t line_limit = 4096;
    random_source random(6);
    for (const auto& generator : generators) {
        for (long i = 0; i < runs_per_kind(); ++i) {
            const std::string input = generator.make(random);
            SCOPED_TRACE(std::string(generator.name) + " " + std::to_string(i) + ": " + shown(input));
            std::size_t answered_lines = 0, line_length = 0;
            bool token_on_line = false;
            for (char c : input) {
                if (c == '\n' || c == '\r') {
                    answered_lines += token_on_line || line_length > line_limit;
                    token_on_line = false;
                    line_length = 0;
                } else {
                    ++line_length;
                    token_on_line = token_on_line || (c != ' ' && c != '\t' && c != '\v' && c != '\f');
                }
            }
            answered_lines += token_on_line || line_length > line_limit;
            const auto run = run_program(REAL6_TOOL, input, streams(input_kind::file, output_kind::file));
            ASSERT_TRUE(ends_as_documented(run, {0}, false));
            ASSERT_EQ(static_cast<std::size_t>(std::count(run.output.begin(), run.output.end(), '\n')),
                      answered_lines);
        }
    }
}

}  // namespace
