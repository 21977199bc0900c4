// Number input: reading tokens from typed lines and turning them into integers.
//
// A read statement is one read per variable on input_stream, then end_read_line, then
// check_io. Blanks and line ends before a token are skipped, so an empty line does not
// answer a prompt; the end of the input reads as 0 without an error. The layer never
// echoes: at a terminal the terminal does, a line at a time.
//
// Codes left in io_result here: 104 reading from a stream not open for input, 106 a
// token that is not a number, and the operating system's error numbers of a failed read
// (program.h lists them).
#pragma once

#include <cstdint>

#include "console/text_stream.h"

namespace console {

// Ends the input for good wherever it stands: never consumed, so every later read gives
// 0 and every later end_read_line returns at once.
inline constexpr std::uint8_t end_of_file_mark = 26;  // Ctrl-Z
// The longest integer token; a longer run of token bytes is converted from its first 32
// and the rest stays in the input.
inline constexpr std::uint8_t integer_token_limit = 32;

// Blank: every byte from 0 to 32 except the end-of-file mark. Token byte: 33 to 255.
constexpr bool is_blank(std::uint8_t byte) { return byte <= 32 && byte != end_of_file_mark; }

// What a recogniser answers for one byte.
enum class scan_step {
    consume,              // consumed; go on
    consume_and_stop,     // consumed; done
    stop,                 // done; the byte stays unconsumed for the next operation
};

// The refill: one operating-system read of at most buffer_size bytes into the buffer,
// from its start. Returns 0, also at the end of the data (nothing delivered), or the
// error number of the failed read, with the buffer empty.
std::uint16_t file_read(text_stream& stream);

// Feeds unconsumed bytes to the recogniser (a callable taking a byte and answering a
// scan_step), refilling the buffer when it runs dry, so that a token or a line end may
// span two refills. Returns at once while an error is pending (104 when the stream is
// not open for input); ends when a refill delivers nothing or fails, its error stored.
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
// The token ends before a blank or the end-of-file mark, which stays in the input, or
// after `limit` bytes. `token` must hold `limit` bytes.
std::uint8_t read_token(text_stream& stream, std::uint8_t* token, std::uint8_t limit);

struct integer_conversion {
    std::int32_t value;      // 0 when failed
    std::uint8_t left_over;  // bytes behind the last one that belonged to the integer
    bool failed;
};

// An optional sign, then decimal digits or "$" and hexadecimal digits; the first byte
// that belongs to neither ends the integer, and it and the rest are left over (so "x" is
// 0 with one byte left over). Fails for a count of 0, a sign or "$" with nothing after
// it, a decimal value outside -2147483648 to 2147483647, and more than 32 bits of
// hexadecimal digits ($FFFFFFFF is -1).
integer_conversion integer_from_text(const std::uint8_t* bytes, std::uint8_t count);

// One integer token; 0 without an error when there is none. A token that is not an
// integer as a whole (12x, 1.5, --5, a value beyond 32 bits) leaves 106 and gives 0. The
// programs keep the low 16 bits (low16 of int16.h).
std::int32_t read_integer(text_stream& stream);

// Discards the input up to and including the next line end: CR LF, a CR alone, or an LF
// alone. With nothing read before it, this is the pause that waits for Enter. Returns
// at once at the end of the input or the end-of-file mark, and while an error is pending.
void end_read_line(text_stream& stream);

}  // namespace console
