// The real6 tool run as a program: its operation names, error lines and bad input, line
// by line from standard input and as one operation from the command line.
#include <gtest/gtest.h>

#include "process_state.h"
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "exact.h"
#include "operation_lines.h"
#include "process.h"
#include "pty_session.h"
#include "values.h"

namespace {

using real_test::bytes;
using real_test::nearest_ratio;

std::string hex(console::Real6 x) { return real_test::hex_digits(x); }
std::string hex(const char* spaced) { return hex(bytes(spaced)); }

std::string run_lines(const std::string& input) {
    const test_support::run_result result = test_support::run_program(REAL6_TOOL, input);
    EXPECT_EQ(result.exit_code, 0);
    return result.output;
}

struct command_result {
    std::string output;
    int exit_code;
    std::string errors;  // run_command only
};

// Replaces a child of the test with the tool, through the runner (an emulator) when there
// is one; `runner` is program_runner(), asked before the fork.
[[noreturn]] void exec_tool(const char* runner) {
    if (runner != nullptr) {
        execlp(runner, runner, REAL6_TOOL, static_cast<char*>(nullptr));
    } else {
        execl(REAL6_TOOL, REAL6_TOOL, static_cast<char*>(nullptr));
    }
    _exit(127);
}

// Runs a command line of /bin/sh in which $T names the tool (a script that runs it under
// the emulator, in a cross build that has one); its standard error joins
// the output only where the command says so (2>&1).
command_result run_shell(const std::string& script) {
    command_result result{"", -1, ""};
    FILE* pipe = popen(("T='" + std::string(REAL6_TOOL_COMMAND) + "'; " + script).c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[256];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

// The tool with the arguments of a shell command line; its standard error apart.
command_result run_command(const std::string& arguments) {
    char errors_path[] = "/tmp/real6_tool_errors_XXXXXX";
    const int fd = mkstemp(errors_path);
    if (fd < 0) return {"", -1, "mkstemp failed"};
    close(fd);
    command_result result = run_shell("\"$T\" " + arguments + " 2>'" + errors_path + "'");
    if (FILE* file = std::fopen(errors_path, "rb")) {
        char chunk[256];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) result.errors.append(chunk, n);
        std::fclose(file);
    }
    std::remove(errors_path);
    return result;
}

struct row {
    std::string line;
    std::string expected;
};

void expect_lines(const std::vector<row>& rows) {
    std::string input, expected;
    for (const row& r : rows) {
        input += r.line + "\n";
        expected += r.expected + "\n";
    }
    EXPECT_EQ(run_lines(input), expected);
}

const std::string one = hex(real_test::one);
const std::string minus_one = hex(real_test::minus_one);
const std::string two = hex(real_test::two);
const std::string zero = hex(real_test::zero);
const std::string largest = hex(real_test::largest);

TEST(Real6Tool, AnswersEveryOperation) {
    expect_lines({
        {"add " + one + " " + hex("59 00 00 00 00 00"), hex("81 01 00 00 00 00")},
        {"sub " + two + " " + one, one},
        {"mul " + two + " " + minus_one, hex("82 00 00 00 00 80")},
        {"div " + one + " " + two, hex("80 00 00 00 00 00")},
        {"sqr " + hex(nearest_ratio(10, 1)), hex(nearest_ratio(100, 1))},
        {"int " + hex(nearest_ratio(-27, 10)), hex(nearest_ratio(-2, 1))},
        {"frac " + hex(nearest_ratio(5, 2)), hex(nearest_ratio(1, 2))},
        {"sqrt " + two, hex("81 FA 33 F3 04 35")},
        {"sin " + one, hex("80 48 78 A4 6A 57")},
        {"cos " + zero, hex("80 FA FF FF FF 7F")},
        {"cmp " + minus_one + " " + zero, "-1"},
        {"cmp " + one + " " + one, "0"},
        {"cmp " + two + " " + one, "1"},
        {"trunc " + hex(nearest_ratio(-27, 10)), "-2"},
        {"round " + hex(nearest_ratio(-5, 2)), "-3"},
        {"round " + hex(real_test::nearest_ratio(-2147483647 - 1, 1)), "-2147483648"},
        {"from_int -32768", hex("90 00 00 00 00 80")},
        {"from_int +10", hex("84 00 00 00 00 20")},
        {"from_int 000000000007", hex(nearest_ratio(7, 1))},
        {"from_int -0000000000002147483648", hex(nearest_ratio(-2147483647 - 1, 1))},
    });
}

TEST(Real6Tool, WritesTheRunTimeErrorOfTheCheckedForm) {
    expect_lines({
        {"add " + largest + " " + largest, "error 205"},
        {"sub " + largest + " " + hex(real_test::minus_largest), "error 205"},
        {"mul " + largest + " " + two, "error 205"},
        {"sqr " + largest, "error 205"},
        {"div " + largest + " " + hex(real_test::half), "error 205"},
        {"div " + one + " " + zero, "error 200"},
        {"div " + zero + " " + zero, "error 200"},
        {"sqrt " + minus_one, "error 207"},
        {"trunc " + hex("A1 00 00 00 00 00"), "error 207"},
        {"round " + hex(nearest_ratio(4294967295, 2)), "error 207"},
        {"mul " + hex(real_test::smallest) + " " + hex(real_test::half), zero},
    });
}

TEST(Real6Tool, ExplainsBadInputAndGoesOn) {
    expect_lines({
        {"nosuch " + one, "bad input: unknown operation 'nosuch'"},
        {"add " + one, "bad input: 'add' takes 2 operands, not 1"},
        {"sqrt " + one + " " + one, "bad input: 'sqrt' takes 1 operand, not 2"},
        {"sqrt 81000000000", "bad input: '81000000000' is not 12 hexadecimal digits"},
        {"sqrt 81000000000G", "bad input: '81000000000G' is not 12 hexadecimal digits"},
        {"sqrt 8100000000000", "bad input: '8100000000000' is not 12 hexadecimal digits"},
        {"from_int 2147483648", "bad input: '2147483648' is not a 32-bit signed decimal integer"},
        {"from_int 12x", "bad input: '12x' is not a 32-bit signed decimal integer"},
        {"from_int -", "bad input: '-' is not a 32-bit signed decimal integer"},
        {"from_int $1F", "bad input: '$1F' is not a 32-bit signed decimal integer"},
        {"from_int --5", "bad input: '--5' is not a 32-bit signed decimal integer"},
        {"add 1 2 3 4 5", "bad input: too many operands"},
        {"foo 1 2 3 4 5", "bad input: unknown operation 'foo'"},
        {"from_int 0000000000002147483648", "bad input: '0000000000002147483648' is not a 32-bit signed decimal integer"},
        {std::string(41, 'x'), "bad input: unknown operation '" + std::string(40, 'x') + "...'"},
        {std::string(39, 'x') + "\u00e9", "bad input: unknown operation '" + std::string(39, 'x') + "...'"},
        {std::string(38, 'x') + "\u20ac", "bad input: unknown operation '" + std::string(38, 'x') + "...'"},
        {std::string(38, 'x') + "\u00e9", "bad input: unknown operation '" + std::string(38, 'x') + "\u00e9'"},
        {"ADD " + one + " " + one, "bad input: unknown operation 'ADD'"},
        {"add " + one + " " + one, two},
    });
}

TEST(Real6Tool, SkipsBlankLinesAndTakesAnyBlanks) {
    EXPECT_EQ(run_lines("\n   \n\tsqrt\t" + two + "  \r\n\ncmp 810000000000 810000000080\n"),
              hex("81 FA 33 F3 04 35") + "\n1\n");
    EXPECT_EQ(run_lines("sqr 8400000000" + std::string("20")), hex(nearest_ratio(100, 1)) + "\n")
        << "a last line without its line end";
    EXPECT_EQ(run_lines("cmp 81fa33f30435 81FA33F30435\n"), "0\n") << "lower-case digits";
    EXPECT_EQ(run_lines("\vcmp\f810000000000\v\f810000000080\f\n"), "1\n") << "vertical tabs and form feeds";
}

TEST(Real6Tool, DoesOneOperationFromTheCommandLine) {
    command_result r = run_command("add " + one + " " + one);
    EXPECT_EQ(r.output, two + "\n");
    EXPECT_EQ(r.exit_code, 0);
    r = run_command("div " + one + " " + zero);
    EXPECT_EQ(r.output, "error 200\n");
    EXPECT_EQ(r.exit_code, 0) << "a run-time error is an answer";
    EXPECT_EQ(r.errors, "");
    r = run_command("frobnicate");
    EXPECT_EQ(r.output, "") << "bad input in the arguments is an error, on standard error";
    EXPECT_EQ(r.errors, "real6: bad input: unknown operation 'frobnicate'\n");
    EXPECT_EQ(r.exit_code, 1);
    r = run_command("round");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "real6: bad input: 'round' takes 1 operand, not 0\n");
    EXPECT_EQ(r.exit_code, 1);
    // Standard output is not touched: a full one changes nothing.
    r = run_shell("\"$T\" frobnicate 2>&1 >/dev/full");
    EXPECT_EQ(r.output, "real6: bad input: unknown operation 'frobnicate'\n");
    EXPECT_EQ(r.exit_code, 1);
}

// The options before the operation, parsed as GNU commands parse them: --help and
// --version on standard output, a wrong option on standard error with exit status 2, and
// "--" or the operation ending the options, so that an operand such as -1 stays one.
TEST(Real6Tool, ParsesItsOptionsBeforeTheOperation) {
    struct option_case {
        std::string arguments;
        int exit_code;
        std::string output_start;  // what standard output begins with
        std::string errors;
    };
    const std::string try_help = "Try 'real6 --help' for more information.\n";
    const std::string version = std::string("real6 ") + COMMAND_LINE_VERSION + "\nCopyright (C) ";
    const std::vector<option_case> cases = {
        {"--help", 0, "Usage: real6 [OPTION]... OPERATION OPERAND...\n", ""},
        {"-h", 0, "Usage: real6 [OPTION]... OPERATION OPERAND...\n", ""},
        {"--version", 0, version, ""},
        {"--vers", 0, version, ""},
        {"--help=1", 2, "", "real6: option '--help' doesn't allow an argument\n" + try_help},
        {"--bogus", 2, "", "real6: unrecognized option '--bogus'\n" + try_help},
        {"-x", 2, "", "real6: invalid option -- 'x'\n" + try_help},
        {"-1", 2, "", "real6: invalid option -- '1'\n" + try_help},
        {"--bogus add " + one + " " + one, 2, "", "real6: unrecognized option '--bogus'\n" + try_help},
        {"-- add " + one + " " + one, 0, two + "\n", ""},
        {"-- --help", 1, "", "real6: bad input: unknown operation '--help'\n"},
        {"from_int -1", 0, minus_one + "\n", ""},
        {"to_text " + one + " 17 -1", 0, "\" 1.0000000000E+00\"\n", ""},
        {"add " + one + " --help", 1, "", "real6: bad input: '--help' is not 12 hexadecimal digits\n"},
    };
    for (const option_case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const command_result r = run_command(c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.output.substr(0, c.output_start.size()), c.output_start);
        if (c.output_start.empty()) {
            EXPECT_EQ(r.output, "");
        }
        EXPECT_EQ(r.errors, c.errors);
    }
    EXPECT_NE(run_command("--help").output.find("\nReport bugs to: "), std::string::npos);
    const std::string licence = run_command("--version").output;
    EXPECT_NE(licence.find("\nLicence: MIT"), std::string::npos) << licence;
}

// How the bad input's quote shows a byte among ASCII digits: printable ASCII as it is
// but the backslash, the rest escaped (alone among ASCII, no byte from 80 on is UTF-8).
std::string shown_byte(int byte) {
    if (byte >= 0x20 && byte < 0x7f) return byte == '\\' ? "\\\\" : std::string(1, static_cast<char>(byte));
    switch (byte) {
        case 0x07: return "\\a";
        case 0x08: return "\\b";
        case 0x1b: return "\\e";
        default: {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02x", byte);
            return text;
        }
    }
}

// Every byte that is no blank or line end, at each place of a real operand: the digits
// in either case are read as their value, every other byte is bad input, quoted visibly.
// A8 as exponent byte makes every bit of the value an integer bit, so int gives back the
// operand.
TEST(Real6Tool, ReadsEveryHexadecimalDigitAndNoOtherByte) {
    std::vector<row> rows;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (std::string_view(" \t\v\f\r\n").find(c) != std::string_view::npos) continue;
        const bool digit = std::isxdigit(byte) != 0;
        for (std::size_t place = 0; place < 12; ++place) {
            std::string token = "A8123456789A";
            token[place] = c;
            const std::string quoted = std::string("A8123456789A").replace(place, 1, shown_byte(byte));
            const std::string bad = "bad input: '" + quoted + "' is not 12 hexadecimal digits";
            std::string upper = token;
            for (char& d : upper) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
            if (place < 2) {
                rows.push_back({"cmp " + token + " " + token, digit ? "0" : bad});
            } else {
                rows.push_back({"int " + token, digit ? upper : bad});
            }
        }
    }
    expect_lines(rows);
}

TEST(Real6Tool, EndsLinesAtLfCrOrCrLf) {
    EXPECT_EQ(run_lines("cmp " + one + " " + two + "\rcmp " + two + " " + one + "\r\ncmp " + one + " " + one +
                        "\n\r\r\n\n\rsqrt " + two + "\r"),
              "-1\n1\n0\n" + hex("81 FA 33 F3 04 35") + "\n");
}

// A line of up to 4096 bytes, its line end not counted, is read; a longer one is answered
// "bad input: line too long" and the next line is read as usual.
TEST(Real6Tool, AnswersALineTooLongAndGoesOn) {
    const std::string operation = "cmp " + one + " " + two;
    const std::string longest = operation + std::string(4096 - operation.size(), ' ');
    const std::string too_long = longest + " ";
    for (const char* end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        EXPECT_EQ(run_lines(longest + end + too_long + end + std::string(100000, 'x') + end + operation + end +
                            std::string(5000, ' ')),
                  "-1\nbad input: line too long\nbad input: line too long\n-1\nbad input: line too long\n");
    }
}

// 64 MiB on one line between two operations, streamed through a pipe, take no more memory
// than the operations alone.
TEST(Real6Tool, HoldsNoMoreThanALineLimitOfALongLine) {
    const std::string operations = "\nsqrt " + two + "\n";
    test_support::run_options options;
    options.input = test_support::input_kind::pipe;
    const auto alone = test_support::run_program(REAL6_TOOL, "cmp " + one + " " + one + operations, options);
    const std::string piece(64 * 1024, ' ');
    options.repeated = piece;
    options.repeat_count = 1024;
    const auto flooded = test_support::run_program(REAL6_TOOL, operations, options);
    EXPECT_EQ(flooded.exit_code, 0);
    EXPECT_EQ(flooded.output, "bad input: line too long\n" + hex("81 FA 33 F3 04 35") + "\n");
    EXPECT_LE(flooded.max_rss_kb, alone.max_rss_kb + 2048) << "alone: " << alone.max_rss_kb << " KiB";
}

TEST(Real6Tool, QuotesAnEmptyOperation) {
    const command_result r = run_command("''");
    EXPECT_EQ(r.errors, "real6: bad input: unknown operation ''\n");
    EXPECT_EQ(r.exit_code, 1);
}

TEST(Real6Tool, NamesAnUnknownOperationBeforeCountingOperands) {
    const command_result r = run_command("foo a b c d");
    EXPECT_EQ(r.errors, "real6: bad input: unknown operation 'foo'\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(run_command("add a b c d").errors, "real6: bad input: too many operands\n");
}

// A failed read or write is reported with its reason and ends the tool with exit
// status 2; the answers to what was read before a failed read are written.
TEST(Real6Tool, ReportsAFailedReadOrWrite) {
    const std::string line = "add " + one + " " + one;
    const std::string reading = "real6: cannot read standard input: ", writing = "real6: cannot write standard output: ";
    struct failure_case {
        std::string command;
        std::string expected;
    };
    const failure_case cases[] = {
        {"\"$T\" < / 2>&1", reading + std::strerror(EISDIR) + "\n"},
        {"\"$T\" <&- 2>&1", reading + std::strerror(EBADF) + "\n"},
        {"echo " + line + " | \"$T\" 2>&1 >/dev/full", writing + std::strerror(ENOSPC) + "\n"},
        {"echo " + line + " | \"$T\" 2>&1 >&-", writing + std::strerror(EBADF) + "\n"},
        {"\"$T\" " + line + " 2>&1 >/dev/full", writing + std::strerror(ENOSPC) + "\n"},
        {"\"$T\" " + line + " 2>&1 >&-", writing + std::strerror(EBADF) + "\n"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.command);
        const command_result r = run_shell(c.command);
        EXPECT_EQ(r.output, c.expected);
        EXPECT_EQ(r.exit_code, 2);
    }
}

// The tool keeps its buffers off the stack: the longest answer under a stack of 32 KiB,
// from the command line and from a line.
TEST(Real6Tool, RunsInASmallStack) {
    const std::string expected = "\"" + std::string(32767 - 17, ' ') + " 1.0000000000E+00\"\n";
    command_result r = run_shell("ulimit -s 32 && \"$T\" to_text " + one + " 32767 -1");
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.exit_code, 0);
    r = run_shell("echo to_text " + one + " 32767 -1 | (ulimit -s 32 && \"$T\")");
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.exit_code, 0);
}

// A program that drives the tool as a co-process, one line at a time, gets each answer
// before it sends the next line; so does a user at a terminal.
class CoProcess : public testing::Test {
protected:
    void SetUp() override {
        int to_tool[2], from_tool[2];
        ASSERT_EQ(pipe(to_tool), 0);
        ASSERT_EQ(pipe(from_tool), 0);
        const char* runner = test_support::program_runner();
        tool_ = fork();
        ASSERT_GE(tool_, 0);
        if (tool_ == 0) {
            dup2(to_tool[0], STDIN_FILENO);
            dup2(from_tool[1], STDOUT_FILENO);
            for (int fd : {to_tool[0], to_tool[1], from_tool[0], from_tool[1]}) close(fd);
            exec_tool(runner);
        }
        close(to_tool[0]);
        close(from_tool[1]);
        send_ = to_tool[1];
        receive_ = from_tool[0];
    }

    void TearDown() override {
        if (send_ >= 0) close(send_);
        close(receive_);
        if (tool_ > 0) {
            kill(tool_, SIGKILL);
            waitpid(tool_, nullptr, 0);
        }
    }

    void send(const std::string& bytes) {
        ASSERT_EQ(write(send_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // The next line the tool writes; empty if none comes within a limit that only a tool
    // waiting for more input runs into.
    std::string next_answer() {
        std::string line;
        char c = 0;
        while (c != '\n') {
            pollfd ready{receive_, POLLIN, 0};
            if (poll(&ready, 1, 10'000) != 1 || read(receive_, &c, 1) != 1) return line + "(no answer)";
            line += c;
        }
        return line;
    }

    int end() {
        close(send_);
        send_ = -1;
        int status = 0;
        waitpid(tool_, &status, 0);
        tool_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t tool_ = -1;
    int send_ = -1, receive_ = -1;
};

TEST_F(CoProcess, GetsEachAnswerBeforeSendingTheNextLine) {
    send("cmp " + one + " " + two + "\n");
    ASSERT_EQ(next_answer(), "-1\n");
    send("sqrt " + two + "\r");
    EXPECT_EQ(next_answer(), hex("81 FA 33 F3 04 35") + "\n") << "a line ended by CR alone";
    send("\nnosuch\r\n");
    EXPECT_EQ(next_answer(), "bad input: unknown operation 'nosuch'\n");
    send("cmp " + one);
    send(" " + one + "\n");
    EXPECT_EQ(next_answer(), "0\n") << "a line sent in two parts";
    EXPECT_EQ(end(), 0);
}

TEST(Real6Tool, AnswersEachLineTypedAtATerminal) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    test_support::pty_session terminal(REAL6_TOOL);
    terminal.send("sqrt " + two + "\r");
    EXPECT_TRUE(terminal.expect(hex("81 FA 33 F3 04 35") + "\r\n"));
    EXPECT_TRUE(terminal.waits_for_next_input());
    terminal.send("cmp " + one + " " + two + "\r");
    EXPECT_TRUE(terminal.expect("-1\r\n"));
    terminal.send(test_support::pty_session::ctrl_d);
    EXPECT_TRUE(terminal.exits_with(0));
}

// The soak in short: 2·10^5 random lines of every operation, with every form of line
// end, sent to one process in pieces of random sizes, are answered exactly as the same
// lines are from a file, and the process holds no more memory at the end than after the
// first thousand lines. Its peak (VmHWM) is read while it waits for input, having handed
// every answer over.
TEST(Real6Tool, SoakInShort) {
    constexpr std::size_t line_count = 200'000, early_lines = 1000;
    real6_bench::operation_lines lines(14);
    std::mt19937 random(14);
    std::string plain, varied;
    std::size_t early_input = 0;
    for (std::size_t i = 0; i < line_count; ++i) {
        const std::string line = lines.line();
        plain += line;
        varied.append(line, 0, line.size() - 1);
        varied += std::uniform_int_distribution<int>(0, 2)(random) == 0 ? "\r\n" : random() % 2 ? "\r" : "\n";
        if (i + 1 == early_lines) early_input = varied.size();
    }
    const test_support::run_result reference = test_support::run_program(REAL6_TOOL, plain);
    ASSERT_EQ(reference.exit_code, 0);
    ASSERT_EQ(static_cast<std::size_t>(std::count(reference.output.begin(), reference.output.end(), '\n')), line_count);
    std::size_t early_output = 0;
    for (std::size_t i = 0; i < early_lines; ++i) early_output = reference.output.find('\n', early_output) + 1;

    test_support::temporary_file answers;
    int to_tool[2];
    ASSERT_EQ(pipe(to_tool), 0);
    const char* runner = test_support::program_runner();
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        const int out = open(answers.path.c_str(), O_WRONLY | O_TRUNC);
        dup2(to_tool[0], STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        close(to_tool[0]);
        close(to_tool[1]);
        exec_tool(runner);
    }
    close(to_tool[0]);
    const auto send_pieces = [&](std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t n = std::min<std::size_t>(to - from, random() % 512 + 1);
            ASSERT_EQ(write(to_tool[1], varied.data() + from, n), static_cast<ssize_t>(n));
            from += n;
        }
    };
    // Waits until the answers file holds `size` bytes, as it must once the tool waits for
    // input; a limit only for a tool that never gets there. Returns the tool's peak in KiB.
    const auto peak_once_answered = [&](std::size_t size) -> long {
        struct stat file{};
        for (int tries = 0; tries < 60'000 && (stat(answers.path.c_str(), &file) != 0 ||
                                               static_cast<std::size_t>(file.st_size) < size);
             ++tries)
            usleep(1000);
        std::FILE* status = std::fopen(("/proc/" + std::to_string(tool) + "/status").c_str(), "r");
        long peak = -1;
        char text[256];
        while (status != nullptr && std::fgets(text, sizeof text, status) != nullptr) {
            if (std::strncmp(text, "VmHWM:", 6) == 0) peak = std::atol(text + 6);
        }
        if (status != nullptr) std::fclose(status);
        return peak;
    };
    send_pieces(0, early_input);
    const long early_peak = peak_once_answered(early_output);
    send_pieces(early_input, varied.size());
    const long late_peak = peak_once_answered(reference.output.size());
    close(to_tool[1]);
    int status = 0;
    waitpid(tool, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(answers.contents() == reference.output) << "the answers differ from those from a file";
    EXPECT_GT(early_peak, 0);
    EXPECT_LE(late_peak, early_peak + 2048) << "after " << early_lines << " lines: " << early_peak << " KiB";
}

}  // namespace
