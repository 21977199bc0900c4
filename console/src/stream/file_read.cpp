// file_read: the refill of an input stream, one operating-system read of at most
// buffer_size bytes, taken only when every buffered byte has been consumed.
//
// The end of the input is for good: once a terminal has delivered its end (Ctrl-D), every
// later refill reports the end again without asking, as at the end of a file, instead of
// waiting for the user to type on.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console {

namespace {

// The standard input, the one handle that the standard open reads, has ended at a terminal.
bool terminal_input_ended = false;

}  // namespace

platform::transfer stream_internal::read_input(const text_stream& stream, std::uint8_t* into, std::uint16_t size) {
    if (terminal_input_ended) return {0, error_code::none};
    platform::transfer t = platform::read_handle(stream.handle, into, size);
    if (t.failure() == error_code::none && t.count == 0 &&
        platform::query_handle(stream.handle) == platform::handle_kind::terminal)
        terminal_input_ended = true;
    return t;
}

error_code stream_internal::file_read(text_stream& stream) {
    stream.buffer_pos = 0;
    stream.buffer_end = 0;
    platform::transfer t = read_input(stream, stream.buffer, stream.buffer_size);
    if (t.failure() != error_code::none) return t.failure();
    stream.buffer_end = t.count;
    return error_code::none;
}

}  // namespace console
