// Blanks and line ends streamed through a pipe ahead of the answers: the first read skips
// them all, a refill of 128 bytes at a time, in as little memory as on the answers alone,
// and the program then runs exactly as on the answers alone.
//
// Every program gets 16 MiB; the full gigabyte runs when ROBUSTNESS_GIGABYTE is set (CI
// sets it), as it takes longer than the rest of the suite together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "programs.h"

namespace {

using namespace robustness;

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// 64 KiB of spaces, tabs and every form of line end.
const std::string& blank_piece() {
    static const std::string piece = [] {
        const std::string pattern = "  \t\r\n \n\r\r\n\t\t   \n";
        std::string out;
        while (out.size() < 64 * 1024) out += pattern;
        return out.substr(0, 64 * 1024);
    }();
    return piece;
}

// Memory a run may take beyond the run on the answers alone: pages touched by chance,
// nothing that grows with the input.
constexpr long slack_kb = 2048;

void expect_flood_skipped(const std::string& program, std::size_t flood_bytes) {
    run_options options = streams(input_kind::pipe, output_kind::file);
    const auto alone = run_program(program_path(program), ones_to_the_end(), options);
    ASSERT_EQ(alone.exit_code, 0);

    options.repeated = blank_piece();
    options.repeat_count = flood_bytes / blank_piece().size();
    // Time to read it all, 128 bytes a call, under the sanitizers too (about 8 ms a MiB
    // without them); only a hang runs out.
    options.hang_limit = std::chrono::milliseconds{10'000 + flood_bytes / mebibyte * 100};
    const auto flooded = run_program(program_path(program), ones_to_the_end(), options);
    ASSERT_TRUE(ends_as_documented(flooded, {0}));
    EXPECT_EQ(escaped(flooded.output), escaped(alone.output));
    EXPECT_LE(flooded.max_rss_kb, alone.max_rss_kb + slack_kb) << "on the answers alone: " << alone.max_rss_kb << " KiB";
}

class Flood : public testing::TestWithParam<std::string> {};

TEST_P(Flood, SixteenMebibytesOfBlanksAreSkipped) { expect_flood_skipped(GetParam(), 16 * mebibyte); }

INSTANTIATE_TEST_SUITE_P(Programs, Flood, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

// One program that reads integers and one that reads reals: the same token reader skips
// the blanks for both.
TEST(Gigabyte, OfBlanksIsSkippedInFlatMemory) {
    if (std::getenv("ROBUSTNESS_GIGABYTE") == nullptr) GTEST_SKIP() << "set ROBUSTNESS_GIGABYTE to run it";
    for (const char* program : {"addition", "rootdiff"}) {
        SCOPED_TRACE(program);
        expect_flood_skipped(program, 1024 * mebibyte);
    }
}

}  // namespace
