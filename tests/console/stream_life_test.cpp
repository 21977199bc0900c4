// A stream after its first opening: opened again (while it is still open, after its
// output was lost, after a CR ended a refill), written while it is open for input, and
// read again after that. Each row drives one bound stream that records what its binder's
// operations see, in order.
#include <console/stream_binding.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "stream/stream_internal.h"

namespace {

using namespace console;

text bytes_of(const char* s) { return {reinterpret_cast<const std::uint8_t*>(s), static_cast<std::uint8_t>(std::strlen(s))}; }

// The binder of the rows: refills from `chunks`, then the end of the data; hands over into
// the log; logs each close with the bytes the stream still held unread.
struct recorder {
    std::vector<std::string> chunks;
    std::size_t next = 0;
    std::string log;

    static recorder& of(text_stream& s) { return *static_cast<recorder*>(s.context); }
    static error_code in_out(text_stream& s) {
        recorder& self = of(s);
        if (s.mode == mode_output) {
            self.log += "[" + std::string(reinterpret_cast<const char*>(s.buffer), s.buffer_pos) + "]";
            s.buffer_pos = 0;
            return error_code::none;
        }
        s.buffer_pos = 0;
        s.buffer_end = 0;
        if (self.next == self.chunks.size()) return error_code::none;
        const std::string& chunk = self.chunks[self.next++];
        std::memcpy(s.buffer, chunk.data(), chunk.size());
        s.buffer_end = static_cast<std::uint16_t>(chunk.size());
        return error_code::none;
    }
    static error_code close(text_stream& s) {
        of(s).log += "close(" + std::to_string(s.buffer_end - s.buffer_pos) + " unread) ";
        return error_code::none;
    }
};

struct life_row {
    const char* name;
    std::uint16_t mode;               // the mode it is bound in
    std::vector<std::string> chunks;  // what its refills deliver
    // The steps, which return what they read, as text, for the row to compare.
    std::function<std::string(text_stream&)> steps;
    std::string read;  // what the steps read
    std::string log;   // what the binder saw
};

// What the steps read and the errors they met, in order (each call appends to `read`).
struct reading {
    std::string read;
    void number(std::int32_t n) { read += std::to_string(n) + " "; }
    void error() { read += "error " + std::to_string(error_number(take_io_result())) + " "; }
};

TEST(StreamLife, OpenedAgainWrittenAndReadAgain) {
    const life_row rows[] = {
        {"opened again for output: what was pending goes out, then the close", mode_output, {},
         [](text_stream& s) {
             reading r;
             write_text(s, bytes_of("abc"));
             open_stream(s, mode_output);
             write_text(s, bytes_of("d"));
             close_stream(s);
             r.error();
             return r.read;
         },
         "error 0 ", "[abc]close(0 unread) [d]close(0 unread) "},
        {"opened again for input: what was buffered is dropped", mode_input, {"12 34\n", "56\n"},
         [](text_stream& s) {
             reading r;
             r.number(read_integer(s));
             open_stream(s, mode_input);
             r.number(read_integer(s));
             r.error();
             return r.read;
         },
         "12 56 error 0 ", "close(4 unread) "},
        {"opened from input to output", mode_input, {"12 34\n"},
         [](text_stream& s) {
             reading r;
             r.number(read_integer(s));
             open_stream(s, mode_output);
             write_text(s, bytes_of("out"));
             close_stream(s);
             r.error();
             return r.read;
         },
         "12 error 0 ", "close(4 unread) [out]close(0 unread) "},
        {"opened again after a CR ended a refill: the next data's LF is a line of its own", mode_input,
         {"5\r", "\n", "7\n"},
         [](text_stream& s) {
             reading r;
             r.number(read_integer(s));
             end_read_line(s);
             open_stream(s, mode_input);
             end_read_line(s);  // a pause: its line is the LF
             r.number(read_integer(s));
             r.error();
             return r.read;
         },
         "5 7 error 0 ", "close(0 unread) "},
        {"a write to a stream open for input is 105 and leaves the input as it was", mode_input, {"12 34\n", "56\n"},
         [](text_stream& s) {
             reading r;
             r.number(read_integer(s));
             write_text(s, bytes_of("xy"));
             end_write_line(s);
             r.error();
             r.number(read_integer(s));
             end_read_line(s);
             r.number(read_integer(s));
             r.error();
             return r.read;
         },
         "12 error 105 34 56 error 0 ", ""},
        {"a read of a stream open for output is 104 and leaves the output as it was", mode_output, {},
         [](text_stream& s) {
             reading r;
             write_text(s, bytes_of("ab"));
             r.number(read_integer(s));
             r.error();
             write_text(s, bytes_of("c"));
             close_stream(s);
             return r.read;
         },
         "0 error 104 ", "[abc]close(0 unread) "},
        {"a closed stream opened again for input reads from the start of new data", mode_input, {"1\n", "2\n"},
         [](text_stream& s) {
             reading r;
             r.number(read_integer(s));
             close_stream(s);
             r.number(read_integer(s));
             r.error();
             open_stream(s, mode_input);
             r.number(read_integer(s));
             r.error();
             return r.read;
         },
         "1 0 error 104 2 error 0 ", "close(1 unread) "},
    };
    for (const life_row& row : rows) {
        SCOPED_TRACE(row.name);
        take_io_result();
        recorder binder;
        binder.chunks = row.chunks;
        text_stream stream{};
        bind_stream(stream, row.mode, {.in_out = recorder::in_out, .close = recorder::close}, &binder);
        EXPECT_EQ(row.steps(stream), row.read);
        EXPECT_EQ(binder.log, row.log);
    }
}

// The standard hand-over keeps a lost output lost (what reached the handle stays the
// start of the output, without a gap), until the stream is opened again: then it writes
// again. Here on a pipe, after a handle that is not open.
TEST(StreamLife, OpenedAgainAfterItsOutputWasLost) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    static int handle;
    handle = 1000;  // no such handle: every write fails with 6
    ASSERT_EQ(fcntl(handle, F_GETFD), -1);
    text_stream stream{};
    prepare_stream(stream);
    stream.open_op = [](text_stream& s) -> error_code {
        s.handle = static_cast<std::uint16_t>(handle);
        s.in_out_op = s.flush_op = stream_internal::plain_write;
        return error_code::none;
    };
    take_io_result();
    open_stream(stream, mode_output);
    write_text(stream, bytes_of("lost"));
    end_write(stream);
    EXPECT_EQ(take_io_result(), error_code::invalid_handle);
    handle = fds[1];  // the handle works now, but the stream's output stays lost
    write_text(stream, bytes_of("dropped"));
    end_write(stream);
    EXPECT_EQ(take_io_result(), error_code::invalid_handle);
    open_stream(stream, mode_output);
    EXPECT_EQ(take_io_result(), error_code::invalid_handle);  // the close of the lost output
    write_text(stream, bytes_of("found"));
    end_write(stream);
    EXPECT_EQ(take_io_result(), error_code::none);
    close_stream(stream);
    close(fds[1]);
    std::string received;
    char chunk[64];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
    close(fds[0]);
    EXPECT_EQ(received, "found");
}

}  // namespace
