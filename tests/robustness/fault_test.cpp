// Every program with its streams failing for real: standard input closed; standard output
// closed, full, a pipe whose reader has gone, a file that may not grow; input that ends
// inside a token. Each run ends with its documented exit code and keeps the output that
// was written before the fault.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_state.h"
#include "programs.h"

namespace {

using namespace robustness;

class Faults : public testing::TestWithParam<std::string> {};

// The first read fails with error 6; the report follows the output written before it.
TEST_P(Faults, ClosedInputIsError6AfterTheOutputBeforeIt) {
    const std::string full = full_output(GetParam());
    const auto run = run_program(program_path(GetParam()), "", streams(input_kind::closed, output_kind::file));
    ASSERT_TRUE(ends_as_documented(run, {6}));
    const std::string before = without_report(run.output);
    EXPECT_FALSE(before.empty()) << "every program writes a prompt before it reads";
    EXPECT_EQ(escaped(full.substr(0, before.size())), escaped(before));
}

// Output that cannot reach standard output is a failure with its own number, never a
// signal and never a success.
TEST_P(Faults, LostOutputEndsWithItsErrorNumber) {
    const struct {
        const char* name;
        output_kind output;
        int exit_code;
    } faults[] = {
        {"standard output closed", output_kind::closed, 6},
        {"standard output /dev/full", output_kind::full_device, 101},
        {"a pipe whose reader has gone", output_kind::gone_reader, 109},
    };
    for (const auto& fault : faults) {
        const auto run = run_program(program_path(GetParam()), ones_to_the_end(), streams(input_kind::file, fault.output));
        EXPECT_TRUE(ends_as_documented(run, {fault.exit_code}, false)) << fault.name;
    }
}

// A file that may not grow past a limit keeps exactly the output's first bytes up to it,
// and the program ends with 101: a limit of 0, half the output, all but its last byte.
TEST_P(Faults, FileThatMayNotGrowKeepsWhatFitted) {
    const std::string full = full_output(GetParam());
    ASSERT_GT(full.size(), 1u);
    for (std::size_t limit : {std::size_t{0}, full.size() / 2, full.size() - 1}) {
        const auto run = run_program(program_path(GetParam()), ones_to_the_end(),
                                     streams(input_kind::file, output_kind::file, limit));
        EXPECT_TRUE(ends_as_documented(run, {101}, false)) << "limit " << limit;
        EXPECT_EQ(escaped(run.output), escaped(full.substr(0, limit))) << "limit " << limit;
    }
}

// Input that ends inside a token reads as though the line had ended there: the same
// output and the same end as with the line end after it.
TEST_P(Faults, InputEndingInsideATokenReadsAsALineEnd) {
    const char* tokens[] = {"12", "-7", "$1F", "3.5", "2.5E-1", "1E", "+", "x"};
    for (int answered : {0, 1, 2, 4}) {
        for (const char* token : tokens) {
            std::string input;
            for (int i = 0; i < answered; ++i) input += "1\n";
            input += token;
            SCOPED_TRACE(escaped(input));
            const auto cut = run_program(program_path(GetParam()), input, streams(input_kind::pipe, output_kind::file));
            const auto ended = run_program(program_path(GetParam()), input + "\r\n", streams(input_kind::file, output_kind::file));
            ASSERT_TRUE(ends_as_documented(cut, input_exit_codes()));
            EXPECT_EQ(cut.exit_code, ended.exit_code);
            EXPECT_EQ(escaped(cut.output), escaped(ended.output));
        }
    }
}

// Standard output a pipe left non-blocking by whoever started the program, whose reader
// only starts once the pipe is full: the program waits for room instead of failing or
// spinning, and every byte arrives, as into a file.
struct late_read {
    std::string output;
    int exit_code = -1;
    bool hung = false;
    bool slept = false;  // the program slept while its pipe was full (or empty), instead of spinning
};

// Waits until the process sleeps waiting for its standard input (`fd` 0) or output (1);
// false when it ended first or never did within the limit.
bool comes_to_sleep(pid_t pid, int fd, std::chrono::steady_clock::time_point deadline) {
    while (!(fd == 0 ? test_support::sleeps_in_read(pid, 0) : test_support::sleeps_in_write(pid, 1))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return false;  // it ended, and stays to be reaped
        poll(nullptr, 0, 1);
    }
    return true;
}

// Starts `command` with these handles as its standard input and output.
pid_t start_with(const std::vector<std::string>& command, int input_fd, int output_fd) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (dup2(input_fd, 0) < 0 || dup2(output_fd, 1) < 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

late_read run_into_late_nonblocking_pipe(const std::vector<std::string>& command, const std::string& input) {
    late_read r;
    test_support::temporary_file in;
    {
        const int fd = open(in.path.c_str(), O_WRONLY | O_TRUNC);
        EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(fd);
    }
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return r;
    const int capacity = fcntl(pipe_ends[1], F_SETPIPE_SZ, 4096);  // the smallest: soon full
    fcntl(pipe_ends[1], F_SETFL, fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
    const int input_fd = open(in.path.c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t pid = start_with(command, input_fd, pipe_ends[1]);
    close(input_fd);
    close(pipe_ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + hang_limit;
    int status = 0;
    bool ended = false;
    // Not a byte is read before the pipe is full (or the program has ended without
    // filling it, which the comparison with the file then shows).
    for (int pending = 0; ioctl(pipe_ends[0], FIONREAD, &pending) == 0 && pending < capacity;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        poll(nullptr, 0, 1);
    }
    // With the pipe full the program must wait for room, asleep.
    if (!ended) r.slept = comes_to_sleep(pid, 1, deadline);
    char buffer[4096];
    for (;;) {
        pollfd ready{pipe_ends[0], POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
            if (n <= 0) break;
            r.output.append(buffer, static_cast<std::size_t>(n));
        } else if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            break;
        }
    }
    close(pipe_ends[0]);
    if (!ended) {
        if (r.hung) kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(NonBlockingPipe, ReaderThatStartsLateGetsEveryByte) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    std::string tool_lines;
    for (int i = 0; i < 2000; ++i) tool_lines += "from_int " + std::to_string(i) + "\n";
    const struct {
        const char* name;
        std::vector<std::string> command;
        std::string input;
    } rows[] = {
        {"a program on the library", {SIGNAL_PROBE, "many-lines"}, ""},
        {"the real6 tool", {REAL6_TOOL}, tool_lines},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments(row.command.begin() + 1, row.command.end());
        run_options to_file = streams(input_kind::file, output_kind::file);
        to_file.arguments = arguments;
        const run_result reference = run_program(row.command[0], row.input, to_file);
        ASSERT_EQ(reference.exit_code, 0) << row.name;
        const late_read late = run_into_late_nonblocking_pipe(row.command, row.input);
        EXPECT_FALSE(late.hung) << row.name;
        EXPECT_TRUE(late.slept) << row.name << ": it did not sleep while the pipe was full";
        EXPECT_EQ(late.exit_code, 0) << row.name;
        EXPECT_EQ(late.output.size(), reference.output.size()) << row.name;
        EXPECT_TRUE(late.output == reference.output) << row.name;
    }
}

// Standard input a pipe left non-blocking, whose writer only starts once the program
// waits: the program sleeps until input comes instead of failing or spinning, and then
// runs as on a file.
late_read run_with_late_nonblocking_input(const std::vector<std::string>& command, const std::string& input) {
    late_read r;
    test_support::temporary_file out;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return r;
    fcntl(pipe_ends[0], F_SETFL, fcntl(pipe_ends[0], F_GETFL) | O_NONBLOCK);
    const int output_fd = open(out.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const pid_t pid = start_with(command, pipe_ends[0], output_fd);
    close(output_fd);
    close(pipe_ends[0]);
    const auto deadline = std::chrono::steady_clock::now() + hang_limit;
    r.slept = comes_to_sleep(pid, 0, deadline);
    EXPECT_EQ(write(pipe_ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // The input must be taken while the pipe stays open: a program that waits for the
    // wrong event would only wake when the pipe is closed.
    for (int pending = 1; ioctl(pipe_ends[1], FIONREAD, &pending) == 0 && pending > 0;) {
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            break;
        }
        poll(nullptr, 0, 1);
    }
    close(pipe_ends[1]);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        poll(nullptr, 0, 1);
    }
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = out.contents();
    return r;
}

TEST(NonBlockingPipe, WriterThatStartsLateIsWaitedFor) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const struct {
        const char* name;
        std::vector<std::string> command;
        std::string input;
    } rows[] = {
        {"addition", {program_path("addition")}, "2\n3\n\n"},
        {"rootdiff", {program_path("rootdiff")}, "2\n\n"},
        {"the real6 tool", {REAL6_TOOL}, "from_int 5\nsqrt 820000000000\n"},
    };
    for (const auto& row : rows) {
        const run_result reference = run_program(row.command[0], row.input, streams(input_kind::file, output_kind::file));
        ASSERT_EQ(reference.exit_code, 0) << row.name;
        const late_read late = run_with_late_nonblocking_input(row.command, row.input);
        EXPECT_TRUE(late.slept) << row.name << ": it did not sleep while its input was empty";
        EXPECT_FALSE(late.hung) << row.name;
        EXPECT_EQ(late.exit_code, 0) << row.name;
        EXPECT_EQ(escaped(late.output), escaped(reference.output)) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Faults, testing::ValuesIn(exercise_programs()),
                         [](const auto& row) { return row.param; });

}  // namespace
