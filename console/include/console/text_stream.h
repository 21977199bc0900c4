// Text streams: the buffered stream record, the two program-wide streams, and the
// write operations of a write statement.
//
// A write statement is any number of item writes on one stream, then exactly one
// end_write or end_write_line, then check_io. While io_result is not 0 every read and
// write does nothing; check_io turns the pending code into a run-time error.
//
// Output is bytes, written unchanged (the programs' texts are CP866). It collects in the
// stream's 128-byte buffer. To a file or a pipe the buffer goes out each time it is full
// and at the end of the program; to a character device also at the end of every write
// statement, so a prompt is visible before the program waits. At a terminal the bytes
// are shown as the UTF-8 of their CP866 characters.
//
// Codes left in io_result here: 102 opening a stream that was never prepared, 103
// closing a stream that is not open, 105 writing to a stream not open for output, 101 a
// file or pipe that took fewer bytes than it was given, and the operating system's error
// numbers of a failed write (program.h lists them).
#pragma once

#include <cstdint>

#include "console/cp866.h"
#include "console/errors.h"

namespace console {

struct text_stream;

// An operation slot: takes the stream, returns 0 or an error code. Whoever calls a
// slot stores a non-zero result in io_result.
using stream_operation = std::uint16_t (*)(text_stream&);

// A prepared stream is in one of these modes; any other value is a stream never prepared.
inline constexpr std::uint16_t mode_closed = 0xD7B0;
inline constexpr std::uint16_t mode_input = 0xD7B1;
inline constexpr std::uint16_t mode_output = 0xD7B2;

// The size of a stream's buffer, and so of each block that goes to a file or a pipe.
inline constexpr std::uint16_t stream_buffer_size = 128;

// The stream record: plain data, with the operations that move its bytes in a table of
// its own, so a stream can be bound to something other than a standard handle.
struct text_stream {
    std::uint16_t handle;       // the operating system's handle: 0 for input, 1 for output
    std::uint16_t mode;         // mode_closed, mode_input or mode_output
    std::uint16_t buffer_size;  // bytes of `buffer` in use, at most stream_buffer_size
    // Output: bytes stored and not yet handed over, always below buffer_size between
    // operations. Input: index of the next unconsumed byte.
    std::uint16_t buffer_pos;
    // Input: number of valid bytes from the last refill; 0 and unused for output.
    std::uint16_t buffer_end;
    std::uint8_t* buffer;       // normally buffer_bytes
    stream_operation open_op;   // called by open_stream with the new mode already set
    stream_operation in_out_op;  // output: hand the buffer over; input: refill it
    stream_operation flush_op;   // null for input and for output that is not a character device
    stream_operation close_op;  // releases the handle once the buffer is handed over
    char name[80];  // empty: bound to the standard handle of its mode
    std::uint8_t buffer_bytes[stream_buffer_size];
};

// Opened by start_program, closed at every end of the program.
extern text_stream input_stream;   // standard input, handle 0
extern text_stream output_stream;  // standard output, handle 1

// The one pending input/output error, 0 when none. The first failure sets it; nothing
// but the program's end clears it.
extern std::int16_t io_result;

// CR LF, the only line end ever written.
inline constexpr std::uint8_t line_end[2] = {13, 10};

// Gives a stream the initial values it has before it is opened: closed, the standard
// open in its table, its own buffer, an empty name.
void prepare_stream(text_stream& stream);

// Opens a prepared stream in new_mode (mode_input or mode_output), closing it first if it
// is open. The standard open binds it to handle 0 or 1 and, for output, chooses from
// what the handle is how the buffer is handed over. A stream in no known mode leaves 102;
// a failed open leaves its code and the stream closed. Runs even while io_result is set.
void open_stream(text_stream& stream, std::uint16_t new_mode);

// An output stream hands over what its buffer holds; then the handle is released and
// the stream is closed. A failure leaves its code in io_result; a stream that is not
// open leaves 103 and stays as it is. Runs even while io_result is set.
void close_stream(text_stream& stream);

// The item writes. Each stores its item right-aligned in a field of `width` characters:
// spaces first when the item is shorter, never shortened when it is longer (width 0 is
// no field). A failed hand-over of a full buffer leaves its code, and so does writing to
// a stream not open for output (105).

// A text of 0 to 255 bytes, unchanged.
void write_text(text_stream& stream, text t, std::int16_t width = 0);
// One byte.
void write_char(text_stream& stream, std::uint8_t byte, std::int16_t width = 0);
// Plain decimal: a minus sign for a negative value, no plus sign, no leading zeros.
void write_integer(text_stream& stream, std::int32_t value, std::int16_t width = 0);

// The end of a write statement with no line end (a prompt): a character device receives
// the buffer now; a file or pipe keeps it until the buffer is full or the program ends.
void end_write(text_stream& stream);
// The end of a write statement with the line end CR LF, handed over as end_write does.
void end_write_line(text_stream& stream);

// Store into the output buffer, handing it over each time it fills. Nothing happens
// while io_result is set; a stream not open for output leaves 105.
void store_bytes(text_stream& stream, const std::uint8_t* bytes, std::uint16_t count);
void store_spaces(text_stream& stream, std::uint16_t count);

// The operations that the standard open puts into the table. Each returns 0 or an
// error code; a hand-over counts the buffer as empty even when it fails, so no byte is
// ever written twice.
std::uint16_t standard_open(text_stream& stream);
std::uint16_t device_write(text_stream& stream);    // character device: hand over, report no short write
std::uint16_t terminal_write(text_stream& stream);  // a device_write that shows CP866 as UTF-8
std::uint16_t file_write(text_stream& stream);      // file or pipe: a short write is 101
std::uint16_t release_handle(text_stream& stream);  // closes handles above 4 only: 0 to 4 are the caller's

// The decimal form of a 32-bit signed value; returns the number of characters (1 to 11).
std::uint16_t decimal_text(std::int32_t value, std::uint8_t (&scratch)[32]);

}  // namespace console
