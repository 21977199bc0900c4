// The programs under the signals a Linux user sends them, on a terminal of their own: a
// terminal in raw mode that ends lines with CR, Ctrl-C and the requests to end (SIGTERM,
// SIGHUP, a closed terminal), signals ignored by whoever started the program, and the
// division fault of the built-in operator.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process_state.h"
#include "programs.h"
#include "pty_session.h"

namespace {

using namespace robustness;
using test_support::pty_options;
using test_support::pty_session;
using test_support::temporary_file;

const std::string addition_head = test_support::cp866("введите 2 числа a,b\r\na=");

// The addition's screen up to its first prompt: its line end arrives as CR CR LF.
constexpr std::string_view addition_prompt = "a=";

// A CR that ends what the terminal delivered ends the line: the next prompt comes at once,
// not only once another key is typed.
TEST(RawTerminal, LineEndedByCrAloneAnswersAtOnce) {
    pty_session session(program_path("addition"), pty_options{.raw_input = true});
    ASSERT_TRUE(session.expect(addition_prompt));
    ASSERT_TRUE(session.waits_for_input());
    session.send("2\r");
    ASSERT_TRUE(session.expect("b="));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("3\r");
    ASSERT_TRUE(session.expect("d=5"));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("\r");
    EXPECT_TRUE(session.exits_with(0));
}

// A CR LF pair typed in one go is still one line end, also when the LF comes alone.
TEST(RawTerminal, LfAfterCrIsPartOfTheLineEnd) {
    pty_session session(program_path("addition"), pty_options{.raw_input = true});
    ASSERT_TRUE(session.waits_for_input());
    session.send("2\r");
    ASSERT_TRUE(session.expect("b="));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("\n3\r");  // the LF of the first line end, then the second line
    ASSERT_TRUE(session.expect("d=5"));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("\n");  // the LF of the second line end: the pause goes on waiting
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("\r");
    EXPECT_TRUE(session.exits_with(0));
}

struct ignored_signal {
    const char* name;
    int number;
};

void PrintTo(const ignored_signal& s, std::ostream* out) { *out << s.name; }

class IgnoredAtStart : public testing::TestWithParam<ignored_signal> {};

// A signal ignored by whoever started the program (trap "", nohup, a background job of a
// shell without job control) stays ignored: the program goes on to its normal end.
TEST_P(IgnoredAtStart, StaysIgnored) {
    const ignored_signal& s = GetParam();
    pty_session session(program_path("addition"), pty_options{.ignored_signals = {s.number}});
    ASSERT_TRUE(session.waits_for_input());
    if (s.number == SIGINT) {
        session.send(pty_session::ctrl_c);
    } else {
        session.signal(s.number);
    }
    session.send("2\r");
    ASSERT_TRUE(session.expect("b="));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send("3\r\r");
    ASSERT_TRUE(session.expect("d=5"));
    EXPECT_TRUE(session.exits_with(0));
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart,
                         testing::Values(ignored_signal{"SIGINT", SIGINT}, ignored_signal{"SIGTERM", SIGTERM},
                                         ignored_signal{"SIGHUP", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

struct request_to_end {
    const char* name;
    int number;
    bool hang_up;  // the terminal is closed; otherwise the signal is sent
};

void PrintTo(const request_to_end& r, std::ostream* out) { *out << r.name; }

class RequestToEnd : public testing::TestWithParam<request_to_end> {};

// SIGTERM (timeout, a service manager) and SIGHUP (a closed terminal) end the program by
// that signal, as its parent expects, after the pending output has reached its file.
TEST_P(RequestToEnd, EndsByTheSignalAfterHandingOverThePendingOutput) {
    const request_to_end& r = GetParam();
    temporary_file out;
    pty_session session(program_path("addition"), out.path);
    ASSERT_TRUE(session.waits_for_input());
    if (r.hang_up) {
        session.hang_up();
    } else {
        session.signal(r.number);
    }
    ASSERT_TRUE(session.ends_by_signal(r.number));
    EXPECT_EQ(escaped(out.contents()), escaped(addition_head));
}

INSTANTIATE_TEST_SUITE_P(Signals, RequestToEnd,
                         testing::Values(request_to_end{"SIGTERM", SIGTERM, false},
                                         request_to_end{"SIGHUP", SIGHUP, false},
                                         request_to_end{"closed_terminal", SIGHUP, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// A closed terminal that is also standard output fails the hand-over of the pending
// output; the program still ends by SIGHUP, at once.
TEST(RequestToEnd, ClosedTerminalAsOutputEndsBySighup) {
    pty_session session(program_path("addition"));
    ASSERT_TRUE(session.expect(addition_prompt));
    ASSERT_TRUE(session.waits_for_input());
    session.hang_up();
    EXPECT_TRUE(session.ends_by_signal(SIGHUP));
}

const std::string probe = SIGNAL_PROBE;

// A user break ends the program as stop_program(255) does: its exit procedure runs.
TEST(UserBreak, RunsTheExitProcedureWhileWaiting) {
    pty_session session(probe, pty_options{.arguments = {"exit-procedure"}});
    ASSERT_TRUE(session.expect("started\r\r\n"));
    ASSERT_TRUE(session.waits_for_input());
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.exits_with(255));
    EXPECT_TRUE(session.output().ends_with("exit procedure ran\r\r\n")) << escaped(session.output());
}

// A break that comes just as a read is about to wait, after the layer last looked for a
// break and before the read began, still ends the program at once: the fault
// interposer raises SIGINT right before the program's first read.
TEST(UserBreak, JustBeforeAReadWaitsEndsTheProgram) {
    pty_session session(probe, pty_options{.arguments = {"exit-procedure"},
                                           .environment = {"LD_PRELOAD=" FAULT_INTERPOSER, "FAULT_CALL=read",
                                                           "FAULT_AT=1", "FAULT_ERRNO=interrupt",
                                                           "ASAN_OPTIONS=verify_asan_link_order=0"}});
    ASSERT_TRUE(session.exits_with(255));
    EXPECT_TRUE(session.output().ends_with("exit procedure ran\r\r\n")) << escaped(session.output());
}

// A break while the exit procedure of a break waits ends the program at once, still
// with 255.
TEST(UserBreak, SecondBreakInTheExitProcedureEndsAtOnce) {
    pty_session session(probe, pty_options{.arguments = {"slow-exit"}});
    ASSERT_TRUE(session.waits_for_input());
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.expect("exit procedure ran\r\r\n"));
    ASSERT_TRUE(session.waits_for_next_input());
    session.send(pty_session::ctrl_c);
    EXPECT_TRUE(session.exits_with(255));
}

// An exit procedure of a normal stop that sets another one and then waits: the other one
// runs when the wait ends; a break in the wait ends the program at once with 255, without
// the other one and without a report.
TEST(UserBreak, InAnExitProcedureThatSetAnotherEndsAtOnce) {
    const struct {
        const char* name;
        std::string_view key;
        int exit_code;
        std::string ending;  // the screen after the first exit procedure's line
    } rows[] = {
        {"enter", "\r", 0, "\r\nexit procedure ran\r\r\n"},
        {"ctrl_c", pty_session::ctrl_c, 255, "^C"},
    };
    for (const auto& r : rows) {
        pty_session session(probe, pty_options{.arguments = {"chained-exit"}});
        const std::string first = "started\r\r\nfirst exit procedure\r\r\n";
        ASSERT_TRUE(session.expect(first)) << r.name;
        ASSERT_TRUE(session.waits_for_input()) << r.name;
        session.send(r.key);
        ASSERT_TRUE(session.exits_with(r.exit_code)) << r.name;
        EXPECT_EQ(escaped(session.output()), escaped(first + r.ending)) << r.name;
    }
}

// A break while the program writes without ever waiting ends it at the end of the
// statement, with the exit procedure's line after whole lines of output.
TEST(UserBreak, EndsAProgramThatNeverWaits) {
    temporary_file out;
    pty_session session(probe, pty_options{.stdout_file = out.path, .arguments = {"busy-writing"}});
    while (out.contents().size() < 4096 && !testing::Test::HasFailure()) {
        ASSERT_FALSE(session.waits_for_input(std::chrono::milliseconds(1))) << "the program waits";
    }
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.exits_with(255));
    const std::string written = out.contents();
    EXPECT_TRUE(written.ends_with("\r\nexit procedure ran\r\n")) << escaped(written.substr(written.size() - 80));
}

// A break while the program waits for a reader that never reads ends it at once: the
// output it cannot hand over is given up, its exit procedure's line with it.
TEST(UserBreak, EndsAProgramWaitingForAReader) {
    const std::string fifo = temporary_file().path;  // the name, free again
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    {
        pty_session session(probe, pty_options{.stdout_file = fifo, .arguments = {"busy-writing"}});
        int pending = 0;
        while (ioctl(reader, FIONREAD, &pending) == 0 && pending < 65536 - 128 && !HasFailure())
            ASSERT_FALSE(session.waits_for_input(std::chrono::milliseconds(1))) << "the program waits for input";
        session.send(pty_session::ctrl_c);
        EXPECT_TRUE(session.exits_with(255));
    }
    close(reader);
    unlink(fifo.c_str());
}

// A program that computes without a statement does not come to take a break; a second
// one ends it at once, without its exit procedure.
TEST(UserBreak, SecondBreakEndsAProgramThatComputes) {
    pty_session session(probe, pty_options{.arguments = {"computing"}});
    ASSERT_TRUE(session.expect("computing\r\r\n"));
    // Two clock ticks of computing after its line: far past the end of that statement.
    const long ticks = test_support::cpu_ticks(session.pid());
    while (test_support::cpu_ticks(session.pid()) < ticks + 2 && !HasFailure())
        ASSERT_FALSE(session.waits_for_input(std::chrono::milliseconds(1))) << "the program waits for input";
    // The terminal echoes ^C once it has sent the signal; the second key must come after
    // the program took the first, or the two would be one pending signal.
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.expect("^C"));
    ASSERT_TRUE(session.took_signal(SIGINT));
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.exits_with(255));
    EXPECT_EQ(session.output().find("exit procedure ran"), std::string::npos) << escaped(session.output());
}

// The division fault of the built-in operator ends the program with run-time error 200
// at the fixed offset FFFF, after the pending output.
TEST(DivisionFault, EndsWithError200AfterThePendingOutput) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "only x86 processors fault on an integer division by zero";
#endif
    run_options options = streams(input_kind::file, output_kind::file);
    options.arguments = {"divide"};
    const auto run = run_program(probe, "", options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, 200);
    EXPECT_EQ(escaped(run.output), escaped(">Runtime error 200 at 0000:FFFF.\r\n"));
}

}  // namespace
