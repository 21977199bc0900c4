// The program frame: how a program ends, its report, its exit code, and the checked
// integer division. Each case runs in a child process whose standard output the test
// reads, because every end of a program ends the process.
#include <console/checked.h>
#include <console/int16.h>
#include <console/program.h>
#include <console/text_stream.h>
#include <console/stream_binding.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace console;

struct ended {
    std::string output;
    int exit_code;
};

// Runs `program` in a child with standard output into a pipe; the child must end itself.
ended run_child(const std::function<void()>& program) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        program();
        _exit(250);  // the program did not end itself
    }
    close(fds[1]);
    ended e{"", -1};
    char chunk[256];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) e.output.append(chunk, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    e.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

std::string report(const char* number, int line) {
    char s[64];
    std::snprintf(s, sizeof s, "Runtime error %s at 0000:%04X.\r\n", number, line);
    return s;
}

void say(const char* s) {
    write_text(output_stream, {reinterpret_cast<const std::uint8_t*>(s), static_cast<std::uint8_t>(std::strlen(s))});
}

TEST(ProgramEnd, NormalStopWritesNoReport) {
    auto e = run_child([] {
        start_program();
        say("d=5");
        end_write_line(output_stream);
        check_io();
        stop_program(0);
    });
    EXPECT_EQ(e.output, "d=5\r\n");
    EXPECT_EQ(e.exit_code, 0);
}

// The report follows everything the program wrote, and names the failing call's line.
TEST(ProgramEnd, RunTimeErrorReportFollowsTheOutput) {
    auto e = run_child([] {
        start_program();
        say("a=");
        end_write(output_stream);
        io_result = error_code::invalid_number;
        check_io();
    });
    EXPECT_EQ(e.exit_code, 106);
    EXPECT_EQ(e.output, "a=" + report("106", __LINE__ - 3));
}

TEST(ProgramEnd, NumberHasThreeDigitsAndTheExitCodeItsLow8Bits) {
    static constexpr struct {
        error_code error;
        const char* digits;
        int exit_code;
    } cases[] = {{error_code::invalid_handle, "006", 6},
                 {error_code::invalid_number, "106", 106},
                 {error_code::zero_divisor, "200", 200},
                 {error_code{263}, "007", 7}};
    for (const auto& c : cases) {
        auto e = run_child([&] { run_error(c.error); });
        EXPECT_EQ(e.output, report(c.digits, __LINE__ - 1));
        EXPECT_EQ(e.exit_code, c.exit_code);
    }
}

TEST(ProgramEnd, OutputIsWrittenBeforeTheReportWithoutStartUp) {
    auto e = run_child([] { run_error(error_code::stack_overflow); });
    EXPECT_EQ(e.output, report("202", __LINE__ - 1));
}

TEST(ProgramEnd, ExitProceduresRunInTurnBeforeTheStreamsClose) {
    auto e = run_child([] {
        start_program();
        say("main ");
        exit_procedure = [] {
            say("first ");
            EXPECT_EQ(io_result, error_code::none);
            exit_procedure = [] { say("second"); };
        };
        io_result = error_code::access_denied;  // cleared before each exit procedure
        stop_program(0);
    });
    EXPECT_EQ(e.output, "main first second");
    EXPECT_EQ(e.exit_code, 0);
}

// What an exit procedure finds: the code of the end and, only for a run-time error, the
// location of the failing call; a normal stop leaves the location at 0000:0000.
void note_the_end() {
    char s[48];
    std::snprintf(s, sizeof s, "code %u at %04X:%04X", exit_code, error_location.segment, error_location.offset);
    say(s);
}

TEST(ProgramEnd, ExitProcedureSeesTheCodeAndTheLocationOfTheEnd) {
    const struct {
        const char* name;
        void (*end)();
        int line;  // of the failing call, for a run-time error; 0 otherwise
        int exit_code;
    } rows[] = {
        {"normal stop", [] { stop_program(0); }, 0, 0},
        {"stop with a code", [] { stop_program(3); }, 0, 3},
        {"run-time error", [] { run_error(error_code::invalid_number); }, __LINE__, 106},
        {"failed statement", [] { io_result = error_code::device_failure; check_io(); }, __LINE__, 162},
    };
    for (const auto& r : rows) {
        const auto end = r.end;
        auto e = run_child([end] {
            start_program();
            error_location = {0x1234, 0x5678};  // left over from nothing: the end sets it afresh
            exit_procedure = note_the_end;
            end();
        });
        char expected[48];
        std::snprintf(expected, sizeof expected, "code %d at 0000:%04X", r.exit_code, r.line);
        const std::string report_part = r.line != 0 ? report(std::to_string(r.exit_code).c_str(), r.line) : "";
        EXPECT_EQ(e.output, expected + report_part) << r.name;
        EXPECT_EQ(e.exit_code, r.exit_code) << r.name;
    }
}

// A failure that an exit procedure leaves behind is not the end's own: the streams close
// as usual, the last hand-over judged by itself, and a normal stop stays one.
TEST(ProgramEnd, FailureLeftByAnExitProcedureDoesNotChangeTheEnd) {
    const struct {
        const char* name;
        error_code left;
        void (*end)();
        std::string output;
        int exit_code;
    } rows[] = {
        {"normal stop, 106 left", error_code::invalid_number, [] { stop_program(0); }, "main exit", 0},
        {"normal stop, 5 left", error_code::access_denied, [] { stop_program(0); }, "main exit", 0},
        {"stop with a code", error_code::invalid_number, [] { stop_program(7); }, "main exit", 7},
    };
    for (const auto& r : rows) {
        static error_code left;
        left = r.left;
        const auto end = r.end;
        auto e = run_child([end] {
            start_program();
            say("main ");
            exit_procedure = [] {
                say("exit");
                io_result = left;
            };
            end();
        });
        EXPECT_EQ(e.output, r.output) << r.name;
        EXPECT_EQ(e.exit_code, r.exit_code) << r.name;
    }
}

TEST(IntegerDivision, TruncatesTowardZero) {
    struct {
        std::int16_t a, b, q;
    } cases[] = {{-7, 2, -3}, {2, -4, 0}, {-16, -4, 4}, {7, 2, 3}, {-32768, 2, -16384}, {-32768, 1, -32768}};
    for (const auto& c : cases) EXPECT_EQ(div16(c.a, c.b), c.q) << c.a << "/" << c.b;
}

TEST(IntegerDivision, ZeroDivisorAndOverflowAreRunTimeError200) {
    for (auto operands : {std::pair<std::int16_t, std::int16_t>{5, 0}, {0, 0}, {-32768, -1}}) {
        auto e = run_child([&] { div16(operands.first, operands.second); });
        EXPECT_EQ(e.output, report("200", __LINE__ - 1));
        EXPECT_EQ(e.exit_code, 200);
    }
}

TEST(Wraparound, SixteenBitArithmetic) {
    EXPECT_EQ(add16(32767, 1), -32768);
    EXPECT_EQ(sub16(-32768, 1), 32767);
    EXPECT_EQ(mul16(200, 200), -25536);
    EXPECT_EQ(mul16(-32768, -1), -32768);
    EXPECT_EQ(neg16(-32768), -32768);
    EXPECT_EQ(abs16(-32768), -32768);
    EXPECT_EQ(abs16(-5), 5);
    EXPECT_EQ(shl16(-32768, 1), 0);
    EXPECT_EQ(shl16(8192, 2), -32768);
    EXPECT_EQ(low16(70000), 4464);
}

TEST(StackCheck, PassesWithRoomAndFailsWhenTheNeedOverflows) {
    auto e = run_child([] {
        stack_check(4);
        stop_program(0);
    });
    EXPECT_EQ(e.exit_code, 0);
    e = run_child([] { stack_check(65535); });
    EXPECT_EQ(e.exit_code, 202);
    EXPECT_EQ(e.output, report("202", __LINE__ - 2));
    // The need is locals + 512: 65023 bytes of locals need 65535, the most there is.
    e = run_child([] {
        stack_check(65023);
        stop_program(0);
    });
    EXPECT_EQ(e.exit_code, 0);
    e = run_child([] { stack_check(65024); });
    EXPECT_EQ(e.exit_code, 202);
}

// The stack check against the process's stack limit, unlimited (ulimit -s unlimited)
// among them: with no limit every need of 16 bits has room, and a need beyond 16 bits
// still fails; a limit smaller than the largest need leaves room for small ones only.
TEST(StackCheck, UnderEveryStackLimit) {
#ifdef CONSOLE_TEST_EMULATOR
    GTEST_SKIP() << "the emulator " CONSOLE_TEST_EMULATOR " keeps a program from changing its own stack limit "
                    "(its setrlimit of RLIMIT_STACK succeeds and does nothing)";
#endif
    rlimit current{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &current), 0);
    if (current.rlim_max != RLIM_INFINITY) GTEST_SKIP() << "the hard stack limit here is not unlimited";
    const struct {
        const char* name;
        rlim_t limit;
        std::uint16_t locals;
        int exit_code;
    } rows[] = {
        {"unlimited, a small need", RLIM_INFINITY, 4, 0},
        {"unlimited, the largest need", RLIM_INFINITY, 65023, 0},
        {"unlimited, a need beyond 16 bits", RLIM_INFINITY, 65024, 202},
        {"8 MiB, the largest need", rlim_t{8} << 20, 65023, 0},
        {"64 KiB, a small need", rlim_t{64} << 10, 4, 0},
        {"64 KiB, the largest need", rlim_t{64} << 10, 65023, 202},
    };
    for (const auto& r : rows) {
        static rlim_t limit;
        static std::uint16_t locals;
        limit = r.limit;
        locals = r.locals;
        auto e = run_child([] {
            const rlimit stack{limit, RLIM_INFINITY};
            if (setrlimit(RLIMIT_STACK, &stack) != 0) _exit(251);
            stack_check(locals);
            stop_program(0);
        });
        EXPECT_EQ(e.exit_code, r.exit_code) << r.name;
    }
}

// At the end the input stream is closed after the exit procedures and before the output
// stream, once, by whichever way the program ends: its binder's close finds it still open
// for input, with the bytes it left unread, and may still write to the output.
std::string end_input;  // what the bound input delivers, one refill
error_code refill_once(text_stream& s) {
    s.buffer_pos = 0;
    s.buffer_end = 0;
    if (!end_input.empty()) {
        std::memcpy(s.buffer, end_input.data(), end_input.size());
        s.buffer_end = static_cast<std::uint16_t>(end_input.size());
        end_input.clear();
    }
    return error_code::none;
}
error_code note_input_close(text_stream& s) {
    char note[64];
    std::snprintf(note, sizeof note, "close(%s, %d unread) ", s.mode == mode_input ? "input" : "not input",
                  s.buffer_end - s.buffer_pos);
    say(note);
    return error_code::none;
}

TEST(ProgramEnd, TheInputClosesAfterTheExitProceduresAndBeforeTheOutput) {
    const struct {
        const char* name;
        void (*end)();
        int line;  // of the failing call, for a run-time error; 0 otherwise
        int exit_code;
    } rows[] = {
        {"normal stop", [] { stop_program(0); }, 0, 0},
        {"run-time error", [] { run_error(error_code::invalid_number); }, __LINE__, 106},
        {"failed statement", [] { io_result = error_code::device_failure; check_io(); }, __LINE__, 162},
    };
    for (const auto& r : rows) {
        const auto end = r.end;
        auto e = run_child([end] {
            start_program();
            end_input = "12 34 5\n";
            bind_stream(input_stream, mode_input, {.in_out = refill_once, .close = note_input_close});
            char read[32];
            std::snprintf(read, sizeof read, "main %d ", read_integer(input_stream));
            say(read);
            exit_procedure = [] {
                char also[32];
                std::snprintf(also, sizeof also, "exit %d ", read_integer(input_stream));
                say(also);
            };
            end();
        });
        const std::string report_part = r.line != 0 ? report(std::to_string(r.exit_code).c_str(), r.line) : "";
        EXPECT_EQ(e.output, "main 12 exit 34 close(input, 3 unread) " + report_part) << r.name;
        EXPECT_EQ(e.exit_code, r.exit_code) << r.name;
    }
}

}  // namespace
