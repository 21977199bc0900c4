// Number input: reading tokens from typed lines and turning them into integers.
//
// A read statement is one read per variable on input_stream, then end_read_line, then
// check_io. Blanks and line ends before a token are skipped, so an empty line does not
// answer a prompt; the end of the input reads as 0 without an error.
#pragma once

#include <cstdint>

#include "console/text_stream.h"

namespace console {

inline constexpr std::uint8_t end_of_file_mark = 26;  // Ctrl-Z; never consumed
inline constexpr std::uint8_t integer_token_limit = 32;

// Blank: every byte from 0 to 32 except the end-of-file mark. Token byte: 33 to 255.
constexpr bool is_blank(std::uint8_t byte) { return byte <= 32 && byte != end_of_file_mark; }

// What a recogniser answers for one byte.
enum class scan_step {
    consume,              // consumed; go on
    consume_and_stop,     // consumed; done
    stop,                 // done; the byte stays unconsumed for the next operation
};

// The refill: one operating-system read of at most buffer_size bytes.
std::uint16_t file_read(text_stream& stream);

// Feeds unconsumed bytes to the recogniser (a callable taking a byte and answering a
// scan_step), refilling the buffer when it runs dry, so that a token or a line end may
// span two refills. Returns at once while an error is pending; ends when a refill
// delivers nothing.
template <typename Recogniser>
void scan_input(text_stream& stream, Recogniser&& recognise) {
    if (io_result != 0) return;
    if (stream.mode != mode_input) {
        io_result = 104;
        return;
    }
    for (;;) {
        if (stream.buffer_pos == stream.buffer_end) {
            std::uint16_t code = stream.in_out_op(stream);
            if (code != 0) io_result = static_cast<std::int16_t>(code);
            if (stream.buffer_pos == stream.buffer_end) return;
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
std::uint8_t read_token(text_stream& stream, std::uint8_t* token, std::uint8_t limit);

struct integer_conversion {
    std::int32_t value;
    std::uint8_t left_over;  // bytes behind the last one that belonged to the integer
    bool failed;
};

// An optional sign, then decimal digits or "$" and hexadecimal digits.
integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count);

// One integer token; 0 when there is none. A token that is not an integer leaves 106.
std::int32_t read_integer(text_stream& stream);

// Discards the input up to and including the next line end: CR LF, a CR alone, or an LF
// alone. With nothing read before it, this is the pause that waits for Enter.
void end_read_line(text_stream& stream);

}  // namespace console
