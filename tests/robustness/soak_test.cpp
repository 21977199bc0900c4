// The soak: every program on many random dialogues, each run twice, once on files and
// once on pipes whose input arrives in random pieces (each read of the program ends
// inside or at the end of a piece, so refills end anywhere: in a number, between a CR
// and its LF). Both runs must end alike, as documented, with the same bytes.
//
// A dialogue is what a user might answer: numbers of every typed form, mostly valid,
// with blanks around them, empty lines, every line end, a word after the number now and
// then, rarely a token that is not a number or an input that ends early.
// SOAK_DIALOGUES sets the dialogues per program (default 40), SOAK_SEED picks another
// sequence of them; each test prints its counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "programs.h"
#include "random_text.h"

namespace {

using namespace robustness;
long dialogues_per_program() { return count_setting("SOAK_DIALOGUES", 40); }

bool one_in(random_source& r, std::size_t n) { return below(r, n) == 0; }

// One typed answer: a number in one of its forms, rarely something that is none.
std::string answer(random_source& r) {
    const char* signs[] = {"", "", "", "-", "+"};
    const std::string sign = signs[below(r, 5)];
    if (one_in(r, 150)) {
        const char* bad[] = {"12x", "--5", "1,5", "$", "+", "abc", "99999999999"};
        return bad[below(r, 7)];
    }
    // Real forms are rare, as they end a program that asks for an integer.
    switch (below(r, 40)) {
        case 0:
        case 1:
        case 2: return sign + "$" + std::string(1, "0123456789abcdefABCDEF"[below(r, 22)]) + digits(r, below(r, 3));
        case 3:
        case 4:
        case 5: return sign + digits(r, below(r, 5) + 1);  // now and then beyond 16 bits
        case 6: return sign + digits(r, below(r, 2) + 1) + "." + digits(r, below(r, 4) + 1);
        case 7: return sign + digits(r, 1) + "." + digits(r, below(r, 3)) + "E" + (one_in(r, 2) ? "-" : "") + digits(r, 1);
        case 8: return sign + "." + digits(r, below(r, 3) + 1);
        default: return sign + digits(r, below(r, 2) + 1);
    }
}

std::string blanks(random_source& r) {
    const char kinds[] = {' ', ' ', ' ', '\t'};
    std::string out;
    for (std::size_t i = below(r, 4); i > 0; --i) out += kinds[below(r, 4)];
    return out;
}

std::string dialogue(random_source& r) {
    std::string out;
    // The matrix programs ask for up to 102 answers with sizes of 10.
    const std::size_t answers = one_in(r, 4) ? below(r, 130) : below(r, 12);
    for (std::size_t i = 0; i < answers; ++i) {
        if (one_in(r, 8)) out += blanks(r) + line_end(r);  // an empty line answers nothing
        out += blanks(r) + answer(r) + blanks(r);
        if (one_in(r, 10)) out += "and more " + digits(r, 2);  // the rest of a line is discarded
        out += line_end(r);
    }
    if (one_in(r, 20)) out.resize(below(r, out.size() + 1));  // the input ends early
    return out;
}

std::vector<std::size_t> pieces(random_source& r) {
    if (one_in(r, 5)) return {};  // the whole input at once
    std::vector<std::size_t> out;
    for (std::size_t i = below(r, 6) + 1; i > 0; --i) out.push_back(one_in(r, 3) ? below(r, 3) + 1 : below(r, 200) + 1);
    return out;
}

class Soak : public testing::TestWithParam<std::string> {};

TEST_P(Soak, FilesAndPipesInPiecesEndAlike) {
    const std::string& program = GetParam();
    const char* seed_setting = std::getenv("SOAK_SEED");  // another sequence of dialogues
    const std::uint64_t seed = std::hash<std::string>{}("soak " + program + (seed_setting ? seed_setting : ""));
    random_source random(seed);
    std::map<int, long> exits;
    long bytes = 0;
    const long count = dialogues_per_program();
    for (long i = 0; i < count; ++i) {
        const std::string input = dialogue(random);
        run_options piped = streams(input_kind::pipe, output_kind::pipe);
        piped.pieces = pieces(random);
        std::string piece_sizes;
        for (std::size_t size : piped.pieces) piece_sizes += " " + std::to_string(size);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", dialogue " + std::to_string(i) + ", pieces" + piece_sizes +
                     ": \"" + escaped(input) + "\"");
        const auto from_file = run_program(program_path(program), input, streams(input_kind::file, output_kind::file));
        ASSERT_TRUE(ends_as_documented(from_file, input_exit_codes()));
        const auto from_pipe = run_program(program_path(program), input, piped);
        ASSERT_EQ(from_pipe.exit_code, from_file.exit_code);
        ASSERT_EQ(escaped(from_pipe.output), escaped(from_file.output));
        ++exits[from_file.exit_code];
        bytes += static_cast<long>(from_file.output.size());
    }
    std::string by_exit;
    for (const auto& [code, n] : exits) by_exit += " exit " + std::to_string(code) + ": " + std::to_string(n) + ";";
    std::printf("%s: %ld dialogues, %ld output bytes compared;%s\n", program.c_str(), count, bytes, by_exit.c_str());
}

INSTANTIATE_TEST_SUITE_P(Programs, Soak, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

}  // namespace
