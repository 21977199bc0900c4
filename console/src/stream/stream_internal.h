// The stream machinery that the operations share: the one way a code enters io_result,
// storing into the output buffer, scanning the input buffer, and the operations the
// standard open puts into a stream's table.
#pragma once

#include <cstdint>

#include "console/stream_binding.h"
#include "platform/platform.h"

namespace console::stream_internal {

// Every failure goes into io_result here. A code replaces one already pending: an
// operation that meets a second failure (the next hand-over of the same item, the close
// after a failed last hand-over, a failed conversion after a failed refill) keeps the
// later one, as the steps of each operation store every non-zero result they get.
inline void keep_failure(error_code code) {
    if (code != error_code::none) io_result = code;
}

// Stores `count` bytes, handing the buffer over each time it fills: from `source` onward
// when stride is 1, the byte at `source` repeated when stride is 0. Nothing happens while
// io_result is set; a stream not open for output leaves 105. Once a run has begun, a
// failed hand-over does not stop it, so the rest of the item still goes into the emptied
// buffer.
void store_run(text_stream& stream, const std::uint8_t* source, std::uint16_t count, std::uint16_t stride);

inline void store_bytes(text_stream& stream, const std::uint8_t* bytes, std::uint16_t count) {
    store_run(stream, bytes, count, 1);
}

// Stores width − length spaces when that is positive, the difference taken in 16-bit
// signed arithmetic as every field of the layer.
void store_fill(text_stream& stream, std::int16_t width, std::uint16_t length);

// Blank: every byte from 0 to 32 except the end-of-file mark. Token byte: 33 to 255.
constexpr bool is_blank(std::uint8_t byte) { return byte <= 32 && byte != end_of_file_mark; }

// What a recogniser answers for one byte.
enum class scan_step {
    consume,           // consumed; go on
    consume_and_stop,  // consumed; done
    stop,              // done; the byte stays unconsumed for the next operation
};

// Feeds unconsumed bytes to the recogniser (a callable taking a byte and answering a
// scan_step), refilling the buffer when it runs dry, so that a token may span two
// refills. Returns at once while an error is pending (104 when the stream is not open
// for input); ends when a refill delivers nothing or fails, its error kept. An LF that
// starts a refill after a line end's CR (line_end_open) is consumed as part of that
// line end before the recogniser sees anything.
template <typename Recogniser>
void scan_input(text_stream& stream, Recogniser&& recognise) {
    if (io_result != error_code::none) return;
    if (stream.mode != mode_input) {
        keep_failure(error_code::not_open_for_input);
        return;
    }
    for (;;) {
        if (stream.buffer_pos == stream.buffer_end) {
            const bool after_cr = stream.line_end_open != 0;
            stream.line_end_open = 0;
            keep_failure(stream.in_out_op(stream));
            if (stream.buffer_pos == stream.buffer_end) return;
            if (after_cr && stream.buffer[stream.buffer_pos] == 10) {
                ++stream.buffer_pos;
                continue;
            }
        }
        do {
            scan_step step = recognise(stream.buffer[stream.buffer_pos]);
            if (step != scan_step::stop) ++stream.buffer_pos;
            if (step != scan_step::consume) return;
        } while (stream.buffer_pos != stream.buffer_end);
    }
}

// Skips blanks and collects one token of at most `limit` bytes into `token`; returns its
// length, 0 when there is none (end of input, the end-of-file mark, a pending error).
// The token ends before a blank or the end-of-file mark, which stays in the input, or
// after `limit` bytes. `token` must hold `limit` bytes.
std::uint8_t read_token(text_stream& stream, std::uint8_t* token, std::uint8_t limit);

// The operations that the standard open puts into the table. Each returns its error, or
// error_code::none; a hand-over counts the buffer as empty even when it fails, so no byte is ever
// written twice.
// One read of the stream's handle into `into`, which takes `size` bytes; once a terminal
// has delivered its end, the end again without asking.
platform::transfer read_input(const text_stream& stream, std::uint8_t* into, std::uint16_t size);

error_code standard_open(text_stream& stream);
error_code file_read(text_stream& stream);       // one read of at most buffer_size bytes
error_code terminal_read(text_stream& stream);   // a file_read of a terminal's UTF-8 as CP866
error_code plain_write(text_stream& stream);     // file, pipe or character device: the bytes as they are
error_code terminal_write(text_stream& stream);  // a plain_write that shows CP866 as UTF-8

}  // namespace console::stream_internal
