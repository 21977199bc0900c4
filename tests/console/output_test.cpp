// Write operations and the moments their output is handed over.
#include <console/stream_binding.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_stream.h"

namespace {

using namespace console;
using test_support::fake_input;
using test_support::fake_output;

text bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<std::uint8_t>(s.size())};
}

// A statement made of one item, as a character device receives it.
template <typename Write>
std::string statement(Write write) {
    fake_output out;
    write(out.stream);
    end_write(out.stream);
    EXPECT_EQ(io_result, error_code::none);
    return out.received;
}

TEST(WriteItems, FieldsAreFilledOnTheLeftAndNeverCut) {
    struct {
        std::int16_t width;
        const char* expected;
    } cases[] = {{5, "   ab"}, {3, " ab"}, {2, "ab"}, {1, "ab"}, {0, "ab"}, {-3, "ab"}};
    for (const auto& c : cases)
        EXPECT_EQ(statement([&](text_stream& s) { write_text(s, bytes_of("ab"), c.width); }), c.expected) << c.width;
    EXPECT_EQ(statement([](text_stream& s) { write_char(s, ','); }), ",");
    EXPECT_EQ(statement([](text_stream& s) { write_char(s, ',', 3); }), "  ,");
    EXPECT_EQ(statement([](text_stream& s) { write_text(s, bytes_of("")); }), "");
}

TEST(WriteItems, IntegersInPlainDecimal) {
    struct {
        std::int32_t value;
        std::int16_t width;
        const char* expected;
    } cases[] = {
        {0, 0, "0"},
        {7, 3, "  7"},
        {-5, 0, "-5"},
        {-32768, 0, "-32768"},
        {32767, 0, "32767"},
        {-2147483647 - 1, 0, "-2147483648"},  // its magnitude does not fit the signed type
        {2147483647, 0, "2147483647"},
        {-42, 6, "   -42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement([&](text_stream& s) { write_integer(s, c.value, c.width); }), c.expected) << c.value;
}

TEST(WriteItems, TextsGoOutUnchanged) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string first = all.substr(0, 255);
    EXPECT_EQ(statement([&](text_stream& s) { write_text(s, bytes_of(first)); }), first);
}

TEST(StatementEnds, LineEndIsCrLf) {
    fake_output out;
    end_write_line(out.stream);
    EXPECT_EQ(out.received, "\r\n");
}

// On a character device every statement reaches the device at its end, in one hand-over
// unless the buffer filled on the way.
TEST(CharacterDevice, OneHandOverPerStatement) {
    fake_output out;
    write_text(out.stream, bytes_of("a="));
    write_integer(out.stream, 12);
    EXPECT_TRUE(out.handovers.empty());
    end_write(out.stream);
    write_text(out.stream, bytes_of("next"));
    end_write_line(out.stream);
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{4, 6}));
    EXPECT_EQ(out.received, "a=12next\r\n");
}

TEST(CharacterDevice, FullBufferIsHandedOverAsItsLastByteIsStored) {
    fake_output out;
    write_text(out.stream, bytes_of(std::string(128, 'x')));
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{128}));
    end_write(out.stream);
    EXPECT_EQ(out.nonempty_handovers(), (std::vector<std::size_t>{128}));
}

TEST(CharacterDevice, LongStatementGoesOutIn128ByteWrites) {
    fake_output out;
    write_text(out.stream, bytes_of(std::string(255, 'x')));
    end_write_line(out.stream);
    EXPECT_EQ(out.nonempty_handovers(), (std::vector<std::size_t>{128, 128, 1}));
}

// A file gets whole buffers, and the rest when the stream is closed.
TEST(DiskFile, BlocksOf128AndTheRestAtClose) {
    fake_output out(false);
    for (int i = 0; i < 30; ++i) {
        write_text(out.stream, bytes_of("0123456789"));
        end_write_line(out.stream);
    }
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{128, 128}));
    close_stream(out.stream);
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{128, 128, 104}));
    EXPECT_EQ(out.received.size(), 360u);
    EXPECT_EQ(out.stream.mode, mode_closed);
}

TEST(DiskFile, ShortOutputIsOneHandOverAtClose) {
    fake_output out(false);
    write_text(out.stream, bytes_of("d=5"));
    end_write_line(out.stream);
    EXPECT_TRUE(out.handovers.empty());
    close_stream(out.stream);
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{5}));
}

// After a failed hand-over the item being stored still fills the emptied buffer, the
// later items store nothing and the statement end does not flush.
TEST(Failures, FailedHandOverStopsTheStatement) {
    fake_output out(true);
    out.fail_code = error_code::disk_full;
    write_text(out.stream, bytes_of(std::string(130, 'x')));
    EXPECT_EQ(io_result, error_code::disk_full);
    EXPECT_EQ(out.stream.buffer_pos, 2);
    write_text(out.stream, bytes_of("more"));
    end_write_line(out.stream);
    EXPECT_EQ(out.stream.buffer_pos, 2);
    EXPECT_EQ(out.handovers.size(), 1u);
}

// When the CR of a line end fills the buffer and that hand-over fails, the LF still goes
// into the emptied buffer and the statement end offers it to the device.
TEST(Failures, LineEndFlushesWhatItFoundUsable) {
    fake_output out(true);
    write_text(out.stream, bytes_of(std::string(127, 'x')));
    out.fail_code = error_code::invalid_handle;
    end_write_line(out.stream);
    EXPECT_EQ(io_result, error_code::invalid_handle);
    EXPECT_EQ(out.handovers, (std::vector<std::size_t>{128, 1}));
}

TEST(Failures, StreamsThatAreNotOpen) {
    fake_output out;
    out.stream.mode = mode_closed;
    write_text(out.stream, bytes_of("x"));
    EXPECT_EQ(io_result, error_code::not_open_for_output);

    io_result = error_code::none;
    close_stream(out.stream);
    EXPECT_EQ(io_result, error_code::stream_not_open);

    io_result = error_code::none;
    out.stream.mode = 0x1234;
    open_stream(out.stream, mode_output);
    EXPECT_EQ(io_result, error_code::stream_not_prepared);
    EXPECT_EQ(out.stream.mode, 0x1234);
}

TEST(Failures, PendingErrorMakesWritesDoNothing) {
    fake_output out;
    io_result = error_code::invalid_number;
    write_text(out.stream, bytes_of("x"));
    write_char(out.stream, 'y');
    write_integer(out.stream, 5);
    end_write_line(out.stream);
    EXPECT_EQ(out.stream.buffer_pos, 0);
    EXPECT_TRUE(out.handovers.empty());
    EXPECT_EQ(io_result, error_code::invalid_number);
}

// Each bound stream finds its own state in its context: two outputs of different kinds
// and an input in use at once keep their bytes and their hand-overs apart.
TEST(BoundStreams, SeveralLiveSideBySide) {
    fake_output device(true), file(false);
    fake_input typed({"12 -7\r\n"});
    for (int i = 0; i < 2; ++i) {
        const std::int32_t n = read_integer(typed.stream);
        write_integer(device.stream, n);
        end_write_line(device.stream);
        write_text(file.stream, bytes_of(std::string(100, static_cast<char>('a' + i))));
        end_write(file.stream);
    }
    EXPECT_EQ(io_result, error_code::none);
    EXPECT_EQ(device.received, "12\r\n-7\r\n");
    EXPECT_EQ(device.handovers, (std::vector<std::size_t>{4, 4}));
    EXPECT_EQ(file.handovers, (std::vector<std::size_t>{128}));
    close_stream(file.stream);
    EXPECT_EQ(file.received, std::string(100, 'a') + std::string(100, 'b'));
    EXPECT_EQ(device.handovers.size(), 2u) << "closing one stream hands nothing over on another";
}

// The binder's close runs once, after the last hand-over, with the context it gave; a
// stream opened again keeps both its operations and its context.
TEST(BoundStreams, CloseReleasesAfterTheLastHandOver) {
    struct recorder {
        std::vector<std::string> events;
        static recorder& of(text_stream& s) { return *static_cast<recorder*>(s.context); }
        static error_code hand_over(text_stream& s) {
            of(s).events.push_back("hand over " + std::to_string(s.buffer_pos));
            s.buffer_pos = 0;
            return error_code::none;
        }
        static error_code release(text_stream& s) {
            of(s).events.push_back("release");
            return error_code::none;
        }
    };
    recorder first, second;
    text_stream a{}, b{};
    bind_stream(a, mode_output, {.in_out = recorder::hand_over, .close = recorder::release}, &first);
    bind_stream(b, mode_output, {.in_out = recorder::hand_over}, &second);
    write_text(a, bytes_of("abc"));
    write_text(b, bytes_of("de"));
    close_stream(a);
    close_stream(b);
    EXPECT_EQ(first.events, (std::vector<std::string>{"hand over 3", "release"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"hand over 2"}));

    open_stream(a, mode_output);
    write_char(a, 'x');
    close_stream(a);
    EXPECT_EQ(io_result, error_code::none);
    EXPECT_EQ(first.events, (std::vector<std::string>{"hand over 3", "release", "hand over 1", "release"}));
    EXPECT_EQ(a.context, &first);
}

// What a stream bound by its user sees at a close: the calls of its operations, in order,
// each with the bytes it was given, and what io_result holds afterwards.
struct close_calls {
    static inline std::string log;
    static inline error_code in_out_code = error_code::none;
    static inline error_code close_code = error_code::none;

    static error_code in_out(text_stream& s) {
        log += "in_out(" + std::string(reinterpret_cast<const char*>(s.buffer), s.buffer_pos) + ") ";
        s.buffer_pos = 0;
        return in_out_code;
    }
    static error_code close(text_stream&) {
        log += "close ";
        return close_code;
    }
};

TEST(Close, CallsTheBindersOperationsAndKeepsTheirCodes) {
    const struct {
        const char* name;
        std::uint16_t mode;
        std::string pending;        // written before the close
        error_code error_before;  // io_result when the close begins
        error_code in_out_code, close_code;
        std::string calls;
        error_code io_result_after;
    } rows[] = {
        {"output with nothing pending still hands over", mode_output, "", error_code::none, error_code::none, error_code::none, "in_out() close ", error_code::none},
        {"output hands over what is pending", mode_output, "abc", error_code::none, error_code::none, error_code::none, "in_out(abc) close ", error_code::none},
        {"a failed hand-over is kept and the close still runs", mode_output, "abc", error_code::none, error_code{101}, error_code::none, "in_out(abc) close ", error_code{101}},
        {"any non-zero code is kept, 1 too", mode_output, "", error_code::none, error_code{1}, error_code::none, "in_out() close ", error_code{1}},
        {"a failed close is kept", mode_output, "abc", error_code::none, error_code::none, error_code{162}, "in_out(abc) close ", error_code{162}},
        {"the close's code comes last", mode_output, "", error_code::none, error_code{101}, error_code{6}, "in_out() close ", error_code{6}},
        {"a pending error: both steps run all the same", mode_output, "", error_code{106}, error_code::none, error_code::none, "in_out() close ", error_code{106}},
        {"input hands nothing over", mode_input, "", error_code::none, error_code::none, error_code::none, "close ", error_code::none},
        {"input keeps the close's code", mode_input, "", error_code::none, error_code::none, error_code{152}, "close ", error_code{152}},
        {"a closed stream is left alone", mode_closed, "", error_code::none, error_code::none, error_code::none, "", error_code{103}},
    };
    for (const auto& r : rows) {
        text_stream stream{};
        take_io_result();
        bind_stream(stream, r.mode == mode_closed ? mode_output : r.mode,
                    {.in_out = close_calls::in_out, .close = close_calls::close});
        if (r.mode == mode_closed) {
            close_stream(stream);
            take_io_result();
        }
        write_text(stream, bytes_of(r.pending));
        take_io_result();
        io_result = r.error_before;
        close_calls::log.clear();
        close_calls::in_out_code = r.in_out_code;
        close_calls::close_code = r.close_code;
        close_stream(stream);
        EXPECT_EQ(close_calls::log, r.calls) << r.name;
        EXPECT_EQ(take_io_result(), r.io_result_after) << r.name;
        EXPECT_EQ(stream.mode, mode_closed) << r.name;
    }
}

}  // namespace
