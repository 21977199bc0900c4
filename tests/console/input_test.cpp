// Reading integers from typed lines, line ends, refills and the end of the input.
#include <console/int16.h>
#include <console/integer_text.h>
#include <console/stream_binding.h>
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_stream.h"
#include "stream/stream_internal.h"

namespace {

using namespace console;
using test_support::fake_input;

// One read statement of `reads` integers on the input, as the programs make it.
struct statement_result {
    std::vector<std::int32_t> values;
    error_code error;
    std::string left;
};

statement_result read_statement(const std::vector<std::string>& refills, int reads = 1) {
    fake_input in(refills);
    statement_result r;
    for (int i = 0; i < reads; ++i) r.values.push_back(read_integer(in.stream));
    end_read_line(in.stream);
    r.error = io_result;
    r.left = in.unconsumed();
    return r;
}

statement_result read_statement(const std::string& input, int reads = 1) {
    return read_statement(fake_input::blocks(input), reads);
}

TEST(ReadInteger, TokensThatAreNumbers) {
    struct {
        const char* token;
        std::int32_t value;
    } cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-0", 0},
        {"$1F", 31},
        {"-$10", -16},
        {"$ffff", 65535},
        {"$FFFFFFFF", -1},        // hexadecimal has no range check
        {"$80000000", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0000000000000000000000000000012", 12},
    };
    for (const auto& c : cases) {
        auto r = read_statement(std::string(c.token) + "\r\n");
        EXPECT_EQ(r.error, error_code::none) << c.token;
        EXPECT_EQ(r.values[0], c.value) << c.token;
    }
}

TEST(ReadInteger, TokensThatAreNotNumbers) {
    for (const char* token : {"+", "-", "--5", "+-5", "12abc", "1.5", "1e3", "\xE0\xA0", "$", "$G", "$100000000",
                              "2147483648", "-2147483649", "99999999999", "12-"}) {
        auto r = read_statement(std::string(token) + " 5\r\n7\r\n");
        EXPECT_EQ(r.error, error_code::invalid_number) << token;
        EXPECT_EQ(r.values[0], 0) << token;
        // The statement stops at the failure: the rest of the line is not read.
        EXPECT_EQ(r.left, " 5\r\n7\r\n") << token;
    }
}

TEST(ReadInteger, ProgramsKeepTheLow16Bits) {
    struct {
        const char* token;
        std::int16_t kept;
    } cases[] = {{"40000", -25536}, {"65536", 0}, {"-32769", 32767}, {"2147483647", -1}, {"-2147483648", 0},
                 {"$ffff", -1}, {"70000", 4464}, {"32768", -32768}};
    for (const auto& c : cases) EXPECT_EQ(low16(read_statement(std::string(c.token) + "\r\n").values[0]), c.kept);
}

TEST(ReadInteger, BlanksAndEmptyLinesBeforeTheToken) {
    EXPECT_EQ(read_statement("  \t42\r\n").values[0], 42);
    auto r = read_statement("\r\n\r\n\r\n5\r\n");
    EXPECT_EQ(r.values[0], 5);
    EXPECT_EQ(r.left, "");
    EXPECT_EQ(read_statement(std::string("\0\x01\x7f", 3) + "\n9\n").error, error_code::invalid_number);  // 127 is a token byte
    EXPECT_EQ(read_statement(std::string("\0\x01\x1f", 3) + "\n9\n").values[0], 9);
}

TEST(ReadInteger, RestOfTheLineIsDiscarded) {
    auto r = read_statement("5 6\r\n8\r\n");
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(r.left, "8\r\n");
}

TEST(ReadInteger, TwoReadsInOneStatement) {
    EXPECT_EQ(read_statement("3 4\r\n", 2).values, (std::vector<std::int32_t>{3, 4}));
    auto r = read_statement("3\r\n4 9\r\nnext\r\n", 2);
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(r.left, "next\r\n");
}

// The token holds at most 32 bytes; the byte after them stays for end_read_line.
TEST(ReadInteger, TokenIsCutAfter32Bytes) {
    auto r = read_statement(std::string(32, '0') + "1\r\nnext");
    EXPECT_EQ(r.error, error_code::none);
    EXPECT_EQ(r.values[0], 0);
    EXPECT_EQ(r.left, "next");
    // A token of exactly 32 bytes is read whole.
    auto whole = read_statement(std::string(30, '0') + "12\r\nnext");
    EXPECT_EQ(whole.error, error_code::none);
    EXPECT_EQ(whole.values[0], 12);
}

TEST(ReadInteger, TokenSpansTwoRefills) {
    auto r = read_statement(std::vector<std::string>{"  12", "34\r\n"});
    EXPECT_EQ(r.values[0], 1234);
}

// The end-of-file mark is never consumed: every later read gives 0 and every pause
// passes, without asking the operating system again.
TEST(EndOfInput, EndOfFileMarkStaysForever) {
    fake_input in({"7\x1a" "8\r\n"});
    EXPECT_EQ(read_integer(in.stream), 7);
    end_read_line(in.stream);
    EXPECT_EQ(read_integer(in.stream), 0);
    end_read_line(in.stream);
    end_read_line(in.stream);
    EXPECT_EQ(io_result, error_code::none);
    EXPECT_EQ(in.unconsumed(), "\x1a" "8\r\n");
    EXPECT_EQ(in.refills, 1u);
}

TEST(EndOfInput, EmptyInputReadsZeroAndPausesPass) {
    fake_input in({});
    EXPECT_EQ(read_integer(in.stream), 0);
    end_read_line(in.stream);
    end_read_line(in.stream);
    EXPECT_EQ(io_result, error_code::none);
}

TEST(EndOfInput, TokenEndedByTheEndOfTheData) {
    fake_input in({"12"});
    EXPECT_EQ(read_integer(in.stream), 12);
    EXPECT_EQ(read_integer(in.stream), 0);
    EXPECT_EQ(io_result, error_code::none);
}

// A failed refill: what was collected before is still converted, and a token that is
// then not a number replaces the code with 106.
TEST(EndOfInput, FailedRefill) {
    {
        fake_input in({"12"});
        in.fail_code = error_code::invalid_handle;
        EXPECT_EQ(read_integer(in.stream), 12);
        EXPECT_EQ(io_result, error_code::invalid_handle);
    }
    {
        fake_input in({"1x"});
        in.fail_code = error_code::invalid_handle;
        EXPECT_EQ(read_integer(in.stream), 0);
        EXPECT_EQ(io_result, error_code::invalid_number);
    }
    {
        fake_input in({});
        in.fail_code = error_code::access_denied;
        EXPECT_EQ(read_integer(in.stream), 0);
        EXPECT_EQ(io_result, error_code::access_denied);
    }
}

// Each line end form ends exactly one line.
TEST(LineEnds, EveryFormEndsOneLine) {
    struct {
        const char* name;
        std::vector<std::string> refills;
        const char* left;
    } cases[] = {
        {"CR LF", {"5\r\nnext"}, "next"},
        {"LF alone", {"5\nnext"}, "next"},
        {"CR alone", {"5\rnext"}, "next"},
        {"CR LF split over two refills", {"5\r", "\nnext"}, "next"},
        {"CR at the 128th byte", {"5" + std::string(126, ' ') + "\r", "\nnext"}, "next"},
        {"LF CR is two line ends", {"5\n\rnext"}, "\rnext"},
        {"CR CR is two line ends", {"5\r\rnext"}, "\rnext"},
        {"CR at the end of the data", {"5\r"}, ""},
    };
    for (const auto& c : cases) {
        auto r = read_statement(c.refills);
        EXPECT_EQ(r.values[0], 5) << c.name;
        EXPECT_EQ(r.left, c.left) << c.name;
    }
}

// A CR that ends a refill ends its line without another refill; the LF that starts the
// next refill still belongs to it, so a pause after the line waits for a line of its own.
TEST(LineEnds, CrEndingARefillEndsTheLineAtOnce) {
    fake_input in({"5\r", "\n", "\r\n", "7\r\n"});
    EXPECT_EQ(read_integer(in.stream), 5);
    end_read_line(in.stream);
    EXPECT_EQ(in.refills, 1u);
    end_read_line(in.stream);  // the pause: its line is the CR LF after the LF
    EXPECT_EQ(in.refills, 3u);
    EXPECT_EQ(in.unconsumed(), "7\r\n");
    EXPECT_EQ(read_integer(in.stream), 7);
    EXPECT_EQ(io_result, error_code::none);
}

// Several reads in a row on input that arrives a piece at a time, as from a terminal or
// a slow pipe, where a CR ends a refill: each such CR ends its line at once, the LF that
// may start the next refill is taken with it, and only that one: what the next reads
// begin with is the rest. The steps: n reads an integer, l ends the line (a pause, or the
// end of a read statement); the trace is each number read and, after each l, the count
// of refills so far.
TEST(LineEnds, CrEndingARefillOverSeveralReadsInARow) {
    const struct {
        const char* name;
        std::vector<std::string> refills;
        const char* steps;
        const char* trace;
    } rows[] = {
        {"the LF after a CR is taken, a later lone LF is a line", {"5\r", "\n", "\n", "7\n"}, "nlln", "5 l1 l3 7"},
        {"each of three reads ends in a CR at a refill's end", {"1\r", "\n2\r", "\n3\r", "\n", "\n"}, "nlnlnll",
         "1 l1 2 l2 3 l3 l5"},
        {"no LF comes after the CRs", {"1\r", "2\r", "3\r", "\r"}, "nlnlnll", "1 l1 2 l2 3 l3 l4"},
        {"a CR that is a refill of its own", {"1", "\r", "\n", "2\n"}, "nlnl", "1 l2 2 l4"},
        {"a pause after a refill of a lone CR", {"1", "\r", "\n", "\n", "2\n"}, "nlln", "1 l2 l4 2"},
        {"a blank before the LF makes it a line of its own", {"1\r", " \n", "\n", "2\n"}, "nlln", "1 l1 l2 2"},
        {"an empty line ended by a CR is skipped by the next read", {"\r", "\n5\r", "\n"}, "nl", "5 l2"},
        {"CR LF in one refill, then a CR at its end", {"1\r\n2\r", "\n", "3\n"}, "nlnln", "1 l1 2 l1 3"},
    };
    for (const auto& r : rows) {
        fake_input in(r.refills);
        std::string trace;
        for (const char* step = r.steps; *step != '\0'; ++step) {
            if (!trace.empty()) trace += ' ';
            if (*step == 'n') {
                trace += std::to_string(read_integer(in.stream));
            } else {
                end_read_line(in.stream);
                trace += "l" + std::to_string(in.refills);
            }
        }
        EXPECT_EQ(trace, r.trace) << r.name;
        EXPECT_EQ(io_result, error_code::none) << r.name;
    }
}

TEST(LineEnds, LinesEndingInLfAnswerOnePromptEach) {
    fake_input in(fake_input::blocks("2\n3\n\n"));
    EXPECT_EQ(read_integer(in.stream), 2);
    end_read_line(in.stream);
    EXPECT_EQ(read_integer(in.stream), 3);
    end_read_line(in.stream);
    EXPECT_EQ(in.unconsumed(), "\n");
    end_read_line(in.stream);
    EXPECT_EQ(in.unconsumed(), "");
}

// A pause with an empty buffer asks for the next line and discards it, whatever it holds.
TEST(LineEnds, PauseDiscardsALongLine) {
    std::string line(100000, 'x');
    fake_input in(fake_input::blocks(line + "\nnext"));
    end_read_line(in.stream);
    EXPECT_EQ(io_result, error_code::none);
    EXPECT_EQ(in.unconsumed(), "next");
    EXPECT_EQ(in.refills, 782u);  // 100006 bytes in refills of 128
}

TEST(Failures, ReadingAStreamThatIsNotOpenForInput) {
    fake_input in({"5\r\n"});
    in.stream.mode = mode_output;
    EXPECT_EQ(read_integer(in.stream), 0);
    EXPECT_EQ(io_result, error_code::not_open_for_input);
}

TEST(Failures, PendingErrorMakesReadsDoNothing) {
    fake_input in({"5\r\n"});
    io_result = error_code::disk_full;
    EXPECT_EQ(read_integer(in.stream), 0);
    end_read_line(in.stream);
    EXPECT_EQ(in.refills, 0u);
    EXPECT_EQ(io_result, error_code::disk_full);
}

TEST(IntegerFromText, ReportsTheBytesLeftOver) {
    struct {
        const char* token;
        std::int32_t value;
        std::uint8_t left_over;
        bool failed;
    } cases[] = {
        {"12abc", 12, 3, false}, {"$1FG", 31, 1, false}, {"1e3", 1, 2, false}, {"-", 0, 0, true},
        {"", 0, 0, true},        {"+$", 0, 0, true},     {"-0", 0, 0, false},  {"268435455", 268435455, 0, false},
        {"2684354560", 0, 0, true},  // the accumulator reached 2^28 before the last digit
    };
    for (const auto& c : cases) {
        auto r = integer_from_text(reinterpret_cast<const std::uint8_t*>(c.token),
                                   static_cast<std::uint8_t>(std::strlen(c.token)));
        EXPECT_EQ(r.failed, c.failed) << c.token;
        if (!c.failed) {
            EXPECT_EQ(r.value, c.value) << c.token;
            EXPECT_EQ(r.left_over, c.left_over) << c.token;
        }
    }
}

// The refill of a real stream asks the operating system for one buffer at most.
TEST(FileRead, RefillsAtMost128BytesFromTheHandle) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string data(300, '7');
    ASSERT_EQ(write(fds[1], data.data(), data.size()), 300);
    close(fds[1]);
    text_stream s{};
    bind_stream(s, mode_input, {.in_out = stream_internal::file_read});
    s.handle = static_cast<std::uint16_t>(fds[0]);
    std::size_t sizes[4];
    for (auto& n : sizes) {
        EXPECT_EQ(stream_internal::file_read(s), error_code::none);
        n = s.buffer_end;
    }
    EXPECT_EQ(sizes[0], 128u);
    EXPECT_EQ(sizes[1], 128u);
    EXPECT_EQ(sizes[2], 44u);
    EXPECT_EQ(sizes[3], 0u);
    close(fds[0]);
}

// A character that the end of the input cuts off is no character; the end comes after it.
TEST(TerminalRead, CharacterCutByTheEndOfTheInput) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string typed = std::string(124, '1') + "\xD0";
    ASSERT_EQ(write(ends[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(ends[1]);
    text_stream s{};
    bind_stream(s, mode_input, {.in_out = stream_internal::terminal_read});
    s.handle = static_cast<std::uint16_t>(ends[0]);
    EXPECT_EQ(stream_internal::terminal_read(s), error_code::none);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.buffer), s.buffer_end), std::string(124, '1') + "?");
    EXPECT_EQ(stream_internal::terminal_read(s), error_code::none);
    EXPECT_EQ(s.buffer_end, 0);
    close(ends[0]);
}

// Input that is nothing but continuation bytes; a read that fails gives no bytes.
TEST(TerminalRead, StrayBytesAndAFailedRead) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "\x80\x80", 2), 2);
    close(ends[1]);
    text_stream s{};
    bind_stream(s, mode_input, {.in_out = stream_internal::terminal_read});
    s.handle = static_cast<std::uint16_t>(ends[0]);
    EXPECT_EQ(stream_internal::terminal_read(s), error_code::none);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.buffer), s.buffer_end), "??");
    close(ends[0]);
    s.handle = static_cast<std::uint16_t>(ends[0]);  // closed now
    EXPECT_EQ(stream_internal::terminal_read(s), error_code::invalid_handle);
    EXPECT_EQ(s.buffer_end, 0);
}

// The standard open reads a terminal as CP866 and anything else byte for byte.
TEST(StandardOpen, ReadsATerminalThroughTerminalRead) {
    int typist = -1, terminal = -1, pipe_ends[2];
    ASSERT_EQ(openpty(&typist, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(pipe(pipe_ends), 0);
    const int saved_input = dup(0);
    const struct {
        int input;
        stream_operation refill;
    } rows[] = {{terminal, stream_internal::terminal_read}, {pipe_ends[0], stream_internal::file_read}};
    for (const auto& r : rows) {
        ASSERT_EQ(dup2(r.input, 0), 0);
        text_stream s{};
        prepare_stream(s);
        open_stream(s, mode_input);
        EXPECT_EQ(s.in_out_op, r.refill) << (r.input == terminal ? "a terminal" : "a pipe");
    }
    dup2(saved_input, 0);
    for (int fd : {saved_input, typist, terminal, pipe_ends[0], pipe_ends[1]}) close(fd);
}

// At a terminal the typed text is UTF-8 on every host; the layer reads each character as
// its CP866 byte, also one that the end of a read cut in two.
TEST(TerminalRead, TypedCharactersArriveAsCp866) {
    const struct {
        const char* why;
        std::string typed;                 // one line, as the terminal hands it over
        std::vector<std::string> refills;  // what each refill gives the layer
    } rows[] = {
        {"letters and ASCII", "жЖ1 ab\n", {"\xA6\x86" "1 ab\n"}},
        {"the ends of the upper half and some between", "А╬\u00A0ёЁ№\n", {"\x80\xCE\xFF\xF1\xF0\xFC\n"}},
        {"a letter cut by the end of a read: its last byte read on its own", std::string(124, 'a') + "ж\n",
         {std::string(124, 'a') + "\xA6", "\n"}},
        {"a character of three bytes cut after its second", std::string(123, 'a') + "€\n",
         {std::string(123, 'a') + "?", "\n"}},
        {"a character of four bytes cut after its first", std::string(124, 'a') + "\U0001F600\n",
         {std::string(124, 'a') + "?", "\n"}},
        {"a lead whose next byte continues nothing", std::string(124, 'a') + "\xD0" "5\n",
         {std::string(124, 'a') + "?5", "\n"}},
        {"a character that CP866 lacks", "€5\n", {"?5\n"}},
        {"a character of four bytes beyond the first plane", "\U00040000" "5\n", {"?5\n"}},
        {"a character of three bytes whose lead is odd", "\u1000" "5\n", {"?5\n"}},
        {"a byte that begins no character", "\xB6" "1\n", {"?1\n"}},
        {"the lowest such byte, next to ASCII", "\x80" "1\n", {"?1\n"}},
        {"a lead without its continuation", "\xD0x\n", {"?x\n"}},
        {"a character written longer than it needs", "\xC0\xB1\n", {"?\n"}},
    };
    for (const auto& r : rows) {
        int terminal = -1, typist = -1;
        ASSERT_EQ(openpty(&typist, &terminal, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(write(typist, r.typed.data(), r.typed.size()), static_cast<ssize_t>(r.typed.size()));
        text_stream s{};
        bind_stream(s, mode_input, {.in_out = stream_internal::terminal_read});
        s.handle = static_cast<std::uint16_t>(terminal);
        for (const std::string& refill : r.refills) {
            s.buffer_pos = s.buffer_end;  // all taken, as a refill finds it
            EXPECT_EQ(stream_internal::terminal_read(s), error_code::none) << r.why;
            EXPECT_EQ(s.buffer_pos, 0) << r.why;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.buffer), s.buffer_end), refill) << r.why;
        }
        close(terminal);
        close(typist);
    }
}

}  // namespace
