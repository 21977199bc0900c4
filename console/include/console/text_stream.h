// Text streams: the buffered stream record, the two program-wide streams, and the
// write operations of a write statement.
//
// A write statement is any number of item writes on one stream, then exactly one
// end_write or end_write_line, then check_io. While io_result is not 0 every read and
// write does nothing; check_io turns the pending code into a run-time error.
#pragma once

#include <cstdint>

#include "console/cp866.h"

namespace console {

struct text_stream;

// An operation slot: takes the stream, returns 0 or an error code. Whoever calls a
// slot stores a non-zero result in io_result.
using stream_operation = std::uint16_t (*)(text_stream&);

inline constexpr std::uint16_t mode_closed = 0xD7B0;
inline constexpr std::uint16_t mode_input = 0xD7B1;
inline constexpr std::uint16_t mode_output = 0xD7B2;

inline constexpr std::uint16_t stream_buffer_size = 128;

struct text_stream {
    std::uint16_t handle;
    std::uint16_t mode;
    std::uint16_t buffer_size;
    // Output: bytes stored and not yet handed over, always below buffer_size between
    // operations. Input: index of the next unconsumed byte.
    std::uint16_t buffer_pos;
    // Input: number of valid bytes from the last refill; 0 and unused for output.
    std::uint16_t buffer_end;
    std::uint8_t* buffer;
    stream_operation open_op;
    stream_operation in_out_op;  // output: hand the buffer over; input: refill it
    stream_operation flush_op;   // null for input and for output that is not a character device
    stream_operation close_op;
    char name[80];  // empty: bound to the standard handle of its mode
    std::uint8_t buffer_bytes[stream_buffer_size];
};

extern text_stream input_stream;   // standard input, handle 0
extern text_stream output_stream;  // standard output, handle 1

// The one pending input/output error, 0 when none. The first failure sets it.
extern std::int16_t io_result;

inline constexpr std::uint8_t line_end[2] = {13, 10};

// Gives a stream the initial values it has before it is opened: closed, the standard
// open in its table, its own buffer, an empty name.
void prepare_stream(text_stream& stream);
void open_stream(text_stream& stream, std::uint16_t new_mode);
void close_stream(text_stream& stream);

void write_text(text_stream& stream, text t, std::int16_t width = 0);
void write_char(text_stream& stream, std::uint8_t byte, std::int16_t width = 0);
void write_integer(text_stream& stream, std::int32_t value, std::int16_t width = 0);
void end_write(text_stream& stream);
void end_write_line(text_stream& stream);

// Store into the output buffer, handing it over each time it fills.
void store_bytes(text_stream& stream, const std::uint8_t* bytes, std::uint16_t count);
void store_spaces(text_stream& stream, std::uint16_t count);

// The operations that the standard open puts into the table.
std::uint16_t standard_open(text_stream& stream);
std::uint16_t device_write(text_stream& stream);    // character device: hand over, report no short write
std::uint16_t terminal_write(text_stream& stream);  // a device_write that shows CP866 as UTF-8
std::uint16_t file_write(text_stream& stream);      // file or pipe: a short write is 101
std::uint16_t release_handle(text_stream& stream);

// The decimal form of a 32-bit signed value; returns the number of characters (1 to 11).
std::uint16_t decimal_text(std::int32_t value, std::uint8_t (&scratch)[32]);

}  // namespace console
