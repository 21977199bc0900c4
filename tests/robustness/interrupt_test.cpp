// Every program at a terminal, answered "1" at each wait, and interrupted by Ctrl-C at its
// first prompt and in its closing pause, with the terminal as standard output and with
// standard output a file. An interrupted program ends with 255 and no report, after all it
// had written has reached its output.

#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process_state.h"

#include "programs.h"
#include "pty_session.h"

namespace {

using namespace robustness;
using test_support::pty_session;
using test_support::temporary_file;

constexpr std::string_view answer = "1\r";
constexpr std::string_view answer_echo = "1\r\n";  // Enter arrives as LF, echoed as CR LF

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// What the program wrote, from the screen: without the echo of the answers, each line end
// as the program wrote it (the terminal shows CR LF as CR CR LF), in CP866 again.
std::string written_to_screen(std::string screen) {
    replace_all(screen, answer_echo, "");
    replace_all(screen, "\r\r\n", "\r\n");
    return test_support::cp866(screen);
}

// Answers "1" at every wait of the program until it ends; returns how often it waited.
int waits_of_a_whole_run(const std::string& program, std::string* screen = nullptr) {
    pty_session session(program_path(program));
    int waits = 0;
    while (session.waits_for_next_input()) {
        session.send(answer);
        ++waits;
    }
    EXPECT_TRUE(session.exits_with(0));
    if (screen != nullptr) *screen = session.output();
    return waits;
}

class AtATerminal : public testing::TestWithParam<std::string> {};

// The same bytes as with input and output redirected, one statement at a time.
TEST_P(AtATerminal, ShowsWhatItWritesToAFile) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    std::string screen;
    EXPECT_GT(waits_of_a_whole_run(GetParam(), &screen), 1);
    EXPECT_EQ(escaped(written_to_screen(screen)), escaped(full_output(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Programs, AtATerminal, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

// A terminal shows each byte of the code page as its character in UTF-8: the bytes 32 to
// 127 as they are, the rest as two or three bytes.
TEST(Terminal, ShowsEveryByteAsItsCharacter) {
    pty_session session(SIGNAL_PROBE, test_support::pty_options{.arguments = {"every-byte"}});
    ASSERT_TRUE(session.exits_with(0));
    std::string expected;
    for (int byte = 32; byte < 256; ++byte) expected += static_cast<char>(byte);
    expected += "\r\nexit procedure ran\r\n";
    EXPECT_EQ(escaped(written_to_screen(session.output())), escaped(expected));
}

struct interruption {
    const char* name;
    bool in_closing_pause;  // otherwise at the first prompt
    bool output_to_file;    // otherwise to the terminal
};

void PrintTo(const interruption& i, std::ostream* out) { *out << i.name; }

const interruption interruptions[] = {
    {"at_first_prompt", false, false},
    {"at_first_prompt_output_to_file", false, true},
    {"in_closing_pause", true, false},
    {"in_closing_pause_output_to_file", true, true},
};

// What the program has written when it waits: at its first prompt, what a run with
// standard input closed writes before its report; in its closing pause, everything.
std::string written_before(const std::string& program, bool closing_pause) {
    if (closing_pause) return full_output(program);
    return without_report(run_program(program_path(program), "", streams(input_kind::closed, output_kind::file)).output);
}

class CtrlC : public testing::TestWithParam<std::tuple<std::string, interruption>> {};

TEST_P(CtrlC, Ends255AfterWritingEverything) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const auto& [program, how] = GetParam();
    const int answers = how.in_closing_pause ? waits_of_a_whole_run(program) - 1 : 0;
    temporary_file out;
    pty_session session(program_path(program), how.output_to_file ? out.path : std::string());
    for (int i = 0; i < answers; ++i) {
        ASSERT_TRUE(session.waits_for_next_input());
        session.send(answer);
    }
    ASSERT_TRUE(session.waits_for_next_input());
    // Ctrl-C makes the terminal discard what it has not yet passed on: the screen must
    // already hold everything before the key goes in.
    const std::string expected = written_before(program, how.in_closing_pause);
    std::string echoes;
    for (int i = 0; i < answers; ++i) echoes += answer_echo;
    const bool output_to_file = how.output_to_file;
    ASSERT_TRUE(session.shows([&](const std::string& shown) {
        return output_to_file ? shown.size() >= echoes.size() : written_to_screen(shown).size() >= expected.size();
    }));
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.exits_with(255));

    std::string screen = session.output();
    ASSERT_TRUE(screen.ends_with("^C")) << escaped(screen);
    screen.resize(screen.size() - 2);
    if (how.output_to_file) {
        EXPECT_EQ(escaped(screen), escaped(echoes));
        EXPECT_EQ(escaped(out.contents()), escaped(expected));
    } else {
        EXPECT_EQ(escaped(written_to_screen(screen)), escaped(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CtrlC,
                         testing::Combine(testing::ValuesIn(exercise_programs()),
                                          testing::ValuesIn(interruptions)),
                         [](const auto& row) {
                             return std::get<0>(row.param) + "_" + std::get<1>(row.param).name;
                         });

}  // namespace
