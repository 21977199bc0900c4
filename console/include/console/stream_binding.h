// Binding a stream to something other than a standard handle: the stream record, its
// table of operations, and the opening and closing of a stream. For tools and tests that
// run the item writes and reads on buffers of their own; programs never need it.
#pragma once

#include <cstdint>

#include "console/export.h"
#include "console/text_stream.h"

namespace console {

// An operation slot: takes the stream, returns its error or error_code::none. Whoever
// calls a slot stores an error it returns in io_result.
using stream_operation = error_code (*)(text_stream&);

// A prepared stream is in one of these modes; any other value is a stream never prepared.
inline constexpr std::uint16_t mode_closed = 0xD7B0;
inline constexpr std::uint16_t mode_input = 0xD7B1;
inline constexpr std::uint16_t mode_output = 0xD7B2;

// The size of a stream's buffer, and so of each block that goes to a file or a pipe.
inline constexpr std::uint16_t stream_buffer_size = 128;

// The stream record: plain data, with the operations that move its bytes in a table of
// its own.
struct text_stream {
    std::uint16_t handle;       // the operating system's handle: 0 for input, 1 for output
    std::uint16_t mode;         // mode_closed, mode_input or mode_output
    std::uint16_t buffer_size;  // bytes of `buffer` in use, at most stream_buffer_size
    // Output: bytes stored and not yet handed over, always below buffer_size between
    // operations. Input: index of the next unconsumed byte.
    std::uint16_t buffer_pos;
    // Input: number of valid bytes from the last refill; 0 and unused for output.
    std::uint16_t buffer_end;
    // Input: 1 when a line end's CR was the last byte of the last refill, so an LF that
    // starts the next refill still belongs to that line end; 0 otherwise.
    std::uint8_t line_end_open;
    // Output: the error of the standard hand-over that failed, none while none has. From
    // then on the standard hand-overs drop the buffer and fail with it again, so that no
    // byte reaches the handle after bytes that were lost.
    error_code lost_output;
    std::uint8_t* buffer;       // normally buffer_bytes
    stream_operation open_op;   // called by open_stream with the new mode already set
    stream_operation in_out_op;  // output: hand the buffer over; input: refill it
    stream_operation flush_op;   // null for input and for output that is not a character device
    // Called by close_stream once the buffer is handed over, to release what the stream is
    // bound to; null for the standard streams, whose handles belong to whoever started
    // the program.
    stream_operation close_op;
    void* context;  // the binder's own, given to bind_stream; null for the standard streams
    std::uint8_t buffer_bytes[stream_buffer_size];
};

// The operations of a stream bound by its user, each of which finds the binder's state
// in stream.context (bind_stream), so that any number of bound streams live side by
// side. An output in_out hands over buffer[0, buffer_pos) and sets buffer_pos to 0 (also
// when it fails, so no byte is ever handed over twice); an input in_out refills
// buffer[0, buffer_end) from buffer_pos 0, with buffer_end 0 at the end of the data or
// on failure.
struct stream_operations {
    stream_operation in_out;
    stream_operation flush = nullptr;  // output: called at every statement's end; none for a file-like sink
    // Called by close_stream after the last hand-over; none: nothing to release. This is
    // the one way a binder learns that its stream is done with.
    stream_operation close = nullptr;
};

// Gives a stream the initial values it has before it is opened: closed, the standard
// open in its table, its own buffer, no context.
CONSOLE_API void prepare_stream(text_stream& stream);

// Prepares the stream and opens it in mode (mode_input or mode_output) on the caller's
// operations, with context for them to read back; opening it again keeps both.
CONSOLE_API void bind_stream(text_stream& stream, std::uint16_t mode, const stream_operations& operations,
                             void* context = nullptr);

// Opens a prepared stream in new_mode, closing it first if it is open. The standard open
// binds it to standard input or output and, for output, chooses from what the handle is
// how the buffer is handed over. A stream in no known mode leaves 102; a failed open
// leaves its code and the stream closed. Runs even while io_result is set.
CONSOLE_API void open_stream(text_stream& stream, std::uint16_t new_mode);

// An output stream hands over what its buffer holds; then the stream's close operation,
// if it has one, runs and the stream is closed. A failure leaves its code in io_result;
// a stream that is not open leaves 103 and stays as it is. Runs even while io_result is
// set.
CONSOLE_API void close_stream(text_stream& stream);

// The pending error, which is cleared: for a tool or a test that runs one operation
// after another on its own streams and looks at each one's outcome.
CONSOLE_API error_code take_io_result();

}  // namespace console
