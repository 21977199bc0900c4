// The programs under the signals a Linux user sends them, on a terminal of their own: a
// terminal in raw mode that ends lines with CR, Ctrl-C and the requests to end (SIGTERM,
// SIGHUP, a closed terminal), signals ignored by whoever started the program, and the
// division fault of the built-in operator.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
                                         ignored_signal{"SIGHUP", SIGHUP}, ignored_signal{"SIGPIPE", SIGPIPE}),
                         [](const auto& row) { return std::string(row.param.name); });

struct request_to_end {
    const char* name;
    int number;
    bool hang_up;  // the terminal is closed; otherwise the signal is sent
};

void PrintTo(const request_to_end& r, std::ostream* out) { *out << r.name; }

class RequestToEnd : public testing::TestWithParam<request_to_end> {};

// SIGTERM (timeout, a service manager), SIGHUP (a closed terminal) and a SIGPIPE that
// another process sends (kill -PIPE) end the program by that signal, as its parent
// expects, after the pending output has reached its file.
TEST_P(RequestToEnd, EndsByTheSignalAfterHandingOverThePendingOutput) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
                                         request_to_end{"SIGPIPE", SIGPIPE, false},
                                         request_to_end{"closed_terminal", SIGHUP, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// A closed terminal that is also standard output fails the hand-over of the pending
// output; the program still ends by SIGHUP, at once.
TEST(RequestToEnd, ClosedTerminalAsOutputEndsBySighup) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    pty_session session(program_path("addition"));
    ASSERT_TRUE(session.expect(addition_prompt));
    ASSERT_TRUE(session.waits_for_input());
    session.hang_up();
    EXPECT_TRUE(session.ends_by_signal(SIGHUP));
}

const std::string probe = SIGNAL_PROBE;

// A request to end hands the pending output over however little of it there is: a
// one-byte prompt reaches its file.
TEST(RequestToEnd, HandsOverASinglePendingByte) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    for (const int signal_number : {SIGTERM, SIGHUP, SIGPIPE}) {
        temporary_file out;
        pty_session session(probe, pty_options{.stdout_file = out.path, .arguments = {"prompt"}});
        ASSERT_TRUE(session.waits_for_input()) << signal_number;
        session.signal(signal_number);
        ASSERT_TRUE(session.ends_by_signal(signal_number)) << signal_number;
        EXPECT_EQ(escaped(out.contents()), escaped(">")) << signal_number;
    }
}

// A user break ends the program as stop_program(255) does: its exit procedure runs.
TEST(UserBreak, RunsTheExitProcedureWhileWaiting) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    pty_session session(probe, pty_options{.arguments = {"exit-procedure"}});
    ASSERT_TRUE(session.expect("started\r\r\n"));
    ASSERT_TRUE(session.waits_for_input());
    session.send(pty_session::ctrl_c);
    ASSERT_TRUE(session.exits_with(255));
    EXPECT_TRUE(session.output().ends_with("exit procedure ran\r\r\n")) << escaped(session.output());
}

// A break that comes just as a read is about to wait, after the layer last looked for a
// break and before the wait began, still ends the program at once: the fault
// interposer raises SIGINT right before the program's first wait for input. So does one
// that meets a wait reporting its input ready, when no input is there by the time the
// program would read it (the interrupt key flushes the terminal's line): the held signal
// comes in as the read lets the signals in, before the read, which must then not wait.
TEST(UserBreak, JustBeforeAReadWaitsEndsTheProgram) {
    for (const char* mode : {"FAULT_ERRNO=interrupt", "FAULT_ERRNO=interrupt-ready"}) {
        pty_session session(probe, pty_options{.arguments = {"exit-procedure"},
                                               .environment = {"LD_PRELOAD=" FAULT_INTERPOSER, "FAULT_CALL=wait",
                                                               "FAULT_AT=1", mode,
                                                               "ASAN_OPTIONS=verify_asan_link_order=0"}});
        ASSERT_TRUE(session.exits_with(255)) << mode;
        EXPECT_TRUE(session.output().ends_with("exit procedure ran\r\r\n")) << mode << ": " << escaped(session.output());
    }
}

// A break while the exit procedure of a break waits ends the program at once, still
// with 255.
TEST(UserBreak, SecondBreakInTheExitProcedureEndsAtOnce) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const std::string fifo = temporary_file().path;  // the name, free again
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    {
        pty_session session(probe, pty_options{.stdout_file = fifo, .arguments = {"busy-writing"}});
        while (!test_support::sleeps_in_write(session.pid(), 1) && !HasFailure())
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
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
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

// The division fault of the built-in operator ends the program as every run-time error
// does: the exit procedure, then the pending output, then the report of error 200 at the
// fixed offset FFFF. So does a SIGFPE that the program raises itself, as the division
// helper of a processor without a divide instruction does for a zero divisor (armhf).
TEST(DivisionFault, RunsTheEndSequenceWithError200) {
    const struct {
        const char* mode;
        bool needs_x86;  // only x86 processors fault on an integer division by zero
    } rows[] = {{"divide", true}, {"raise-divide", false}};
    for (const auto& r : rows) {
#if !defined(__x86_64__) && !defined(__i386__)
        if (r.needs_x86) continue;
#endif
        run_options options = streams(input_kind::file, output_kind::file);
        options.arguments = {r.mode};
        const auto run = run_program(probe, "", options);
        EXPECT_EQ(run.signal, 0) << r.mode;
        EXPECT_EQ(run.exit_code, 200) << r.mode;
        EXPECT_EQ(escaped(run.output), escaped(">exit procedure ran\r\nRuntime error 200 at 0000:FFFF.\r\n")) << r.mode;
    }
}

// A program that returns from main without stop_program ends as stop_program(0) does:
// all its output handed over, its exit procedure run, exit code 0.
TEST(ReturnFromMain, EndsAsTheNormalStop) {
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += "line " + std::to_string(i) + "\r\n";
    expected += "exit procedure ran\r\n";
    for (const output_kind output : {output_kind::file, output_kind::pipe}) {
        run_options options = streams(input_kind::file, output);
        options.arguments = {"no-stop"};
        const auto run = run_program(probe, "", options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(escaped(run.output), escaped(expected));
    }
}

constexpr const char* addition_head_text = "введите 2 числа a,b\r\na=";
constexpr const char* matrixmax_head_text = "Введите размерность матрицы n<10\r\n";

struct closed_terminal {
    const char* name;
    const char* program;
    bool output_to_file;  // otherwise to the terminal
    const char* head;     // the program's output before its first wait, in UTF-8
};

void PrintTo(const closed_terminal& c, std::ostream* out) { *out << c.name; }

class ClosedTerminal : public testing::TestWithParam<closed_terminal> {};

// A terminal closed under its shell while the program waits for input: the shell has
// SIGHUP and passes it on, if at all, later; the program's read meets the hung-up terminal
// first. It ends by SIGHUP all the same, after its pending output: never an answer nobody
// gave, never a normal end.
TEST_P(ClosedTerminal, EndsBySighupWithTheOutputWrittenBefore) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const closed_terminal& c = GetParam();
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        temporary_file out;
        pty_session session(program_path(c.program),
                            pty_options{.stdout_file = c.output_to_file ? out.path : "", .under_a_shell = true});
        ASSERT_TRUE(session.waits_for_input()) << "round " << round;
        session.hang_up();
        ASSERT_TRUE(session.ends_by_signal(SIGHUP)) << "round " << round;
        if (c.output_to_file) {
            EXPECT_EQ(escaped(out.contents()), escaped(test_support::cp866(c.head))) << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ClosedTerminal,
                         testing::Values(closed_terminal{"addition_to_a_file", "addition", true, addition_head_text},
                                         closed_terminal{"addition_at_the_terminal", "addition", false, ""},
                                         closed_terminal{"matrixmax_to_a_file", "matrixmax", true, matrixmax_head_text},
                                         closed_terminal{"matrixmax_at_the_terminal", "matrixmax", false, ""}),
                         [](const auto& row) { return std::string(row.param.name); });


// A division fault inside the end of the program (in its exit procedure) is one too: the
// end goes on as that run-time error, once, also when the end is itself that of a
// division fault.
TEST(DivisionFault, InsideTheEndOfAnotherEndsWithError200Once) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "only x86 processors fault on an integer division by zero";
#endif
    for (const char* mode : {"divide-at-exit", "divide-twice"}) {
        run_options options = streams(input_kind::file, output_kind::file);
        options.arguments = {mode};
        const auto run = run_program(probe, "", options);
        EXPECT_EQ(run.signal, 0) << mode;
        EXPECT_EQ(run.exit_code, 200) << mode;
        EXPECT_EQ(escaped(run.output), escaped(">exit procedure ran\r\nRuntime error 200 at 0000:FFFF.\r\n")) << mode;
    }
}

// Waits, with a generous limit, until `done` holds.
template <typename Condition>
bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + hang_limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A named pipe whose reader the test holds: it reads what a program wrote only once the
// program has ended, or never.
struct named_pipe {
    const std::string path = temporary_file().path;  // the name, free again
    int reader = -1;

    named_pipe() {
        if (mkfifo(path.c_str(), 0600) == 0) reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~named_pipe() {
        if (reader >= 0) close(reader);
        unlink(path.c_str());
    }
    named_pipe(const named_pipe&) = delete;
    named_pipe& operator=(const named_pipe&) = delete;

    // Fills the pipe to the last byte, so that a writer waits for the reader.
    void fill() const {
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        const std::string block(4096, '.');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (write(writer, block.data(), size) > 0) {
            }
        close(writer);
    }

    // Everything in the pipe, once its writer has gone.
    std::string drained() const {
        std::string bytes;
        char chunk[4096];
        for (ssize_t n; (n = read(reader, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
        return bytes;
    }
};

struct signal_pair {
    const char* name;
    int first;
    int second;
    bool to_pipe;  // standard output a pipe; otherwise a file
};

void PrintTo(const signal_pair& p, std::ostream* out) { *out << p.name; }

// What the probe in its exit-procedure mode leaves in its output, and how it ends, when
// `signal_number` ends it.
struct probe_end {
    std::string output;
    bool exits;  // with 255; otherwise by the signal
};

probe_end probe_ended_by(int signal_number) {
    if (signal_number == SIGINT) return {"started\r\nexit procedure ran\r\n", true};
    return {"started\r\n", false};
}

class TwoSignals : public testing::TestWithParam<signal_pair> {
protected:
    // Starts the probe on a pipe or a file, with the pending output "started" and CR LF,
    // until it waits for input.
    void start() {
        ASSERT_GE(pipe_.reader, 0);
        session_.emplace(probe, pty_options{.stdout_file = GetParam().to_pipe ? pipe_.path : file_.path,
                                            .arguments = {"exit-procedure"}});
        ASSERT_TRUE(session_->waits_for_input());
    }

    // The probe ended as `signal_number` alone ends it.
    testing::AssertionResult ended_as(int signal_number) {
        const probe_end expected = probe_ended_by(signal_number);
        testing::AssertionResult ended =
            expected.exits ? session_->exits_with(255) : session_->ends_by_signal(signal_number);
        if (!ended) return ended;
        const std::string output = GetParam().to_pipe ? pipe_.drained() : file_.contents();
        if (output != expected.output) return testing::AssertionFailure() << "output " << escaped(output);
        return testing::AssertionSuccess();
    }

    temporary_file file_;
    named_pipe pipe_;
    std::optional<pty_session> session_;
};

// A second signal that comes as the program takes the first (the first is no longer
// pending) changes nothing: the pending output is handed over once, then the program
// ends with 255 after its exit procedure for SIGINT, or by SIGTERM or SIGHUP without it.
TEST_P(TwoSignals, EndTheProgramAsTheFirstAlone) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const signal_pair& p = GetParam();
    start();
    session_->signal(p.first);
    ASSERT_TRUE(eventually([&] { return test_support::signal_delivered(session_->pid(), p.first); }));
    session_->signal(p.second);
    EXPECT_TRUE(ended_as(p.first));
}

// Sent back to back, both may be pending at once, and the system hands them over in an
// order of its own: the program ends as one of the two alone, its output whole.
TEST_P(TwoSignals, SentBackToBackEndTheProgramAsOneAlone) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const signal_pair& p = GetParam();
    start();
    session_->signal(p.first);
    session_->signal(p.second);
    // How it ended tells which one it took; the session reaps it afterwards.
    siginfo_t end{};
    ASSERT_TRUE(eventually([&] {
        return waitid(P_PID, static_cast<id_t>(session_->pid()), &end, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               end.si_pid == session_->pid();
    }));
    const bool by_interrupt = end.si_code == CLD_EXITED && end.si_status == 255;
    const int taken = by_interrupt ? SIGINT : end.si_code == CLD_KILLED ? end.si_status : 0;
    ASSERT_TRUE(taken == p.first || taken == p.second) << "code " << end.si_code << ", status " << end.si_status;
    EXPECT_TRUE(ended_as(taken));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TwoSignals,
    testing::Values(signal_pair{"SIGHUP_then_SIGTERM_to_a_file", SIGHUP, SIGTERM, false},
                    signal_pair{"SIGHUP_then_SIGTERM_to_a_pipe", SIGHUP, SIGTERM, true},
                    signal_pair{"SIGTERM_then_SIGHUP_to_a_file", SIGTERM, SIGHUP, false},
                    signal_pair{"SIGTERM_then_SIGHUP_to_a_pipe", SIGTERM, SIGHUP, true},
                    signal_pair{"SIGINT_then_SIGTERM_to_a_file", SIGINT, SIGTERM, false},
                    signal_pair{"SIGINT_then_SIGTERM_to_a_pipe", SIGINT, SIGTERM, true},
                    signal_pair{"SIGINT_then_SIGHUP_to_a_file", SIGINT, SIGHUP, false},
                    signal_pair{"SIGINT_then_SIGHUP_to_a_pipe", SIGINT, SIGHUP, true},
                    signal_pair{"SIGHUP_then_SIGINT_to_a_file", SIGHUP, SIGINT, false},
                    signal_pair{"SIGHUP_then_SIGINT_to_a_pipe", SIGHUP, SIGINT, true},
                    signal_pair{"SIGTERM_then_SIGINT_to_a_file", SIGTERM, SIGINT, false},
                    signal_pair{"SIGTERM_then_SIGINT_to_a_pipe", SIGTERM, SIGINT, true},
                    signal_pair{"SIGINT_twice_to_a_file", SIGINT, SIGINT, false},
                    signal_pair{"SIGTERM_twice_to_a_pipe", SIGTERM, SIGTERM, true}),
    [](const auto& row) { return std::string(row.param.name); });

// What timeout(1) does when its time is up: SIGTERM to the command, then at once to the
// whole process group, while the program reads empty lines as fast as `yes ''` writes
// them (yes '' | timeout 0.3 addition > out.txt). The two signals end it as one: the
// prompts reach the file, every time.
TEST(TwoSignals, FromTimeoutKeepThePendingOutput) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        temporary_file out;
        int lines[2];
        ASSERT_EQ(pipe(lines), 0);
        const pid_t program = fork();
        if (program == 0) {
            setpgid(0, 0);
            dup2(lines[0], 0);
            const int file = open(out.path.c_str(), O_WRONLY | O_TRUNC);
            dup2(file, 1);
            execl(program_path("addition").c_str(), "addition", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(program, program);
        const pid_t feeder = fork();
        if (feeder == 0) {
            setpgid(0, program);
            const std::string empty_lines(4096, '\n');
            while (write(lines[1], empty_lines.data(), empty_lines.size()) > 0) {
            }
            _exit(0);
        }
        setpgid(feeder, program);
        close(lines[0]);
        close(lines[1]);
        // Well past its start: it has taken many refills of empty lines.
        EXPECT_TRUE(eventually([&] { return test_support::finished_transfers(program) > 200; }));
        kill(program, SIGTERM);
        kill(-program, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        kill(feeder, SIGKILL);
        waitpid(feeder, nullptr, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "round " << round << ", status " << status;
        EXPECT_EQ(escaped(out.contents()), escaped(addition_head)) << "round " << round;
    }
}

struct blocked_end {
    const char* name;
    std::vector<std::string> command;  // the program and its arguments
    std::string typed;                 // what the user types at once
    int signal_number;
};

void PrintTo(const blocked_end& b, std::ostream* out) { *out << b.name; }

class BlockedHandOver : public testing::TestWithParam<blocked_end> {};

// A program whose end waits to hand its output to a pipe that nobody reads ends at once
// on a signal, whatever ended it: the interrupt key with 255, a request to end by itself.
TEST_P(BlockedHandOver, EndsAtOnceOnASignal) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const blocked_end& b = GetParam();
#if !defined(__x86_64__) && !defined(__i386__)
    if (b.command.size() > 1 && b.command[1] == "divide") GTEST_SKIP() << "only x86 processors fault on an integer division by zero";
#endif
    named_pipe pipe;
    ASSERT_GE(pipe.reader, 0);
    pipe.fill();
    const std::vector<std::string> arguments(b.command.begin() + 1, b.command.end());
    pty_session session(b.command[0], pty_options{.stdout_file = pipe.path, .arguments = arguments});
    session.send(b.typed);
    ASSERT_TRUE(eventually([&] { return test_support::sleeps_in_write(session.pid(), 1); }))
        << "the program does not wait for its reader";
    session.signal(b.signal_number);
    if (b.signal_number == SIGINT) {
        EXPECT_TRUE(session.exits_with(255));
    } else {
        EXPECT_TRUE(session.ends_by_signal(b.signal_number));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BlockedHandOver,
    testing::Values(blocked_end{"division_fault_then_SIGINT", {probe, "divide"}, "", SIGINT},
                    blocked_end{"division_fault_then_SIGTERM", {probe, "divide"}, "", SIGTERM},
                    blocked_end{"division_fault_then_SIGHUP", {probe, "divide"}, "", SIGHUP},
                    blocked_end{"error_106_then_SIGINT", {program_path("addition")}, "x\r", SIGINT},
                    blocked_end{"error_106_then_SIGTERM", {program_path("addition")}, "x\r", SIGTERM},
                    blocked_end{"error_106_then_SIGHUP", {program_path("addition")}, "x\r", SIGHUP},
                    blocked_end{"error_106_then_SIGPIPE", {program_path("addition")}, "x\r", SIGPIPE}),
    [](const auto& row) { return std::string(row.param.name); });

// A signal that comes while the program waits for input, with its pending output meant
// for a pipe that is full and never read, ends the program without waiting for the
// reader: the end gives up what the pipe does not take at once.
TEST(FullPipe, SignalWhileWaitingForInputEndsWithoutTheReader) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const struct {
        const char* name;
        int signal_number;
    } rows[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGPIPE", SIGPIPE}};
    for (const auto& r : rows) {
        named_pipe pipe;
        ASSERT_GE(pipe.reader, 0) << r.name;
        pipe.fill();
        pty_session session(program_path("addition"), pty_options{.stdout_file = pipe.path});
        ASSERT_TRUE(session.waits_for_input()) << r.name;
        session.signal(r.signal_number);
        if (r.signal_number == SIGINT) {
            EXPECT_TRUE(session.exits_with(255)) << r.name;
        } else {
            EXPECT_TRUE(session.ends_by_signal(r.signal_number)) << r.name;
        }
    }
}

// A request to end while a statement waits to hand its output to a pipe that nobody reads
// ends the program by that signal: SIGTERM, and a SIGPIPE that another process sends.
TEST(FullPipe, RequestWhileAStatementWaitsForTheReaderEndsByIt) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    for (const int signal_number : {SIGTERM, SIGPIPE}) {
        named_pipe pipe;
        ASSERT_GE(pipe.reader, 0);
        pty_session session(probe, pty_options{.stdout_file = pipe.path, .arguments = {"busy-writing"}});
        while (!test_support::sleeps_in_write(session.pid(), 1) && !HasFailure())
            ASSERT_FALSE(session.waits_for_input(std::chrono::milliseconds(1))) << "the program waits for input";
        session.signal(signal_number);
        EXPECT_TRUE(session.ends_by_signal(signal_number)) << signal_number;
    }
}

struct signal_in_the_end {
    const char* name;
    int signal_number;
};

void PrintTo(const signal_in_the_end& s, std::ostream* out) { *out << s.name; }

// The program ends as `signal_number` does where it cannot act on it any more.
testing::AssertionResult ended_at_once_by(pty_session& session, int signal_number) {
    return signal_number == SIGINT ? session.exits_with(255) : session.ends_by_signal(signal_number);
}

class SignalInTheEnd : public testing::TestWithParam<signal_in_the_end> {};

// Where SIGHUP was ignored when the program started (nohup, trap '' HUP), a closed
// terminal is the end of the input, as its user asked: every later number reads 0 and the
// program runs to its end.
TEST(ClosedTerminal, WithSighupIgnoredIsTheEndOfTheInput) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    temporary_file out;
    pty_session session(program_path("addition"),
                        pty_options{.stdout_file = out.path, .ignored_signals = {SIGHUP}, .under_a_shell = true});
    ASSERT_TRUE(session.waits_for_input());
    session.hang_up();
    ASSERT_TRUE(session.exits_with(0));
    EXPECT_EQ(escaped(out.contents()), escaped(test_support::cp866("введите 2 числа a,b\r\na=b=d=0\r\n")));
}

// A signal while the program's end writes to a terminal that takes its output slowly (a
// serial line, a slow remote link; here 200 bytes every 10 ms) ends the program
// promptly, with the code the signal gives, instead of after the whole end is written.
TEST_P(SignalInTheEnd, AtASlowTerminalEndsItPromptly) {
    const int signal_number = GetParam().signal_number;
    pty_session session(probe, pty_options{.arguments = {"long-exit"}, .slow_reader = true});
    // Well into the end, whatever the end does at that moment: waits for the terminal,
    // writes, or computes its next line.
    ASSERT_TRUE(session.expect("farewell line 100\r"));
    session.signal(signal_number);
    EXPECT_TRUE(ended_at_once_by(session, signal_number));
    EXPECT_EQ(session.output().find("farewell line 9999"), std::string::npos) << "the end went on";
}

// The same where the handle reports itself ready for output, as a terminal does while it
// has room for a single byte, and the end's write of a buffer's worth then blocks in the
// write itself (the fault interposer's ready output, before a pipe that nobody reads): the
// signal that cut that write short is not waited past.
TEST_P(SignalInTheEnd, AtAHandleThatSeemsReadyEndsItAtOnce) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const int signal_number = GetParam().signal_number;
    named_pipe pipe;
    ASSERT_GE(pipe.reader, 0);
    pipe.fill();
    pty_session session(probe, pty_options{.stdout_file = pipe.path,
                                           .arguments = {"long-exit"},
                                           .environment = {"LD_PRELOAD=" FAULT_INTERPOSER, "FAULT_OUTPUT_READY=1",
                                                           "ASAN_OPTIONS=verify_asan_link_order=0"}});
    ASSERT_TRUE(eventually([&] { return test_support::sleeps_in_write(session.pid(), 1); }))
        << "the program does not wait for its reader";
    session.signal(signal_number);
    EXPECT_TRUE(ended_at_once_by(session, signal_number));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInTheEnd,
                         testing::Values(signal_in_the_end{"SIGINT", SIGINT}, signal_in_the_end{"SIGTERM", SIGTERM},
                                         signal_in_the_end{"SIGHUP", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
