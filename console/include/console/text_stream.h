// Text streams: the two program-wide streams, the item writes and reads of a statement,
// and the pending error io_result.
//
// A write statement is any number of item writes on output_stream, then exactly one
// end_write or end_write_line, then check_io (program.h); a read statement is one read
// per variable on input_stream, then end_read_line, then check_io. statements.h composes
// each statement in one call.
//
// Output is bytes, written unchanged (the programs' texts are CP866). It collects in the
// stream's 128-byte buffer. To a file or a pipe the buffer goes out each time it is full
// and at the end of the program; to a character device also at the end of every write
// statement, so a prompt is visible before the program waits. At a terminal the bytes
// are shown as the UTF-8 of their CP866 characters.
//
// Input is read a refill of at most 128 bytes at a time. Blanks (bytes 0 to 32 but the
// end-of-file mark) and line ends before a token are skipped, so an empty line does not
// answer a prompt; the end of the input reads as 0 without an error. The layer never
// echoes: at a terminal the terminal does, a line at a time.
#pragma once

#include <cstdint>

#include "console/cp866.h"
#include "console/errors.h"
#include "console/export.h"
#include "console/real6.h"

namespace console {

// The stream record; stream_binding.h shows it, for binding a stream to something other
// than a standard handle.
struct text_stream;

// Opened by start_program, closed at every end of the program.
CONSOLE_API extern text_stream input_stream;   // standard input
CONSOLE_API extern text_stream output_stream;  // standard output

// The one pending input/output error, error_code::none when none. Every failing operation stores its
// code, so when one operation meets two failures (a hand-over fails and so does the next
// one of the same item) the later code is the one kept. While it is not 0 every read and
// write does nothing; check_io turns it into a run-time error, and nothing but the
// program's end clears it.
CONSOLE_API extern error_code io_result;

// CR LF, the only line end ever written.
inline constexpr std::uint8_t line_end[2] = {13, 10};

// Ctrl-Z ends the input for good wherever it stands: never consumed, so every later read
// gives 0 and every later end_read_line returns at once.
inline constexpr std::uint8_t end_of_file_mark = 26;

// The longest tokens: a longer run of token bytes (33 to 255) is converted from its
// first 32 (an integer) or 64 (a real) bytes, and the rest stays in the input as the
// start of the next token.
inline constexpr std::uint8_t integer_token_limit = 32;
inline constexpr std::uint8_t real_token_limit = 64;

// ---- Item writes ----
// Each stores its item right-aligned in a field of `width` characters: spaces first when
// the item is shorter, never shortened when it is longer (width 0 is no field). A failed
// hand-over of a full buffer leaves its code, and so does writing to a stream not open
// for output (105).

// A text of 0 to 255 bytes, unchanged.
CONSOLE_API void write_text(text_stream& stream, text t, std::int16_t width = 0);
// One byte.
CONSOLE_API void write_char(text_stream& stream, std::uint8_t byte, std::int16_t width = 0);
// Plain decimal: a minus sign for a negative value, no plus sign, no leading zeros.
CONSOLE_API void write_integer(text_stream& stream, std::int32_t value, std::int16_t width = 0);
// A real. decimals < 0: the exponent form, width − 6 significant digits (2 to 11);
// width 17 gives the 17 characters " d.ddddddddddE+dd", a space or a minus sign first.
// decimals ≥ 0: the fixed form with that many decimals (at most 11), as "-123.45"; a
// large value prints all its integer digits. Rounds half up on the value's 12 decimal
// digits (real_text.h).
CONSOLE_API void write_real(text_stream& stream, Real6 value, std::int16_t width, std::int16_t decimals);

// The end of a write statement with no line end (a prompt): a character device receives
// the buffer now; a file or pipe keeps it until the buffer is full or the program ends.
CONSOLE_API void end_write(text_stream& stream);
// The end of a write statement with the line end CR LF, handed over as end_write does.
CONSOLE_API void end_write_line(text_stream& stream);

// ---- Reads ----
// Codes left in io_result: 104 reading from a stream not open for input, 106 a token
// that is not a number, and the errors of a failed refill (errors.h).

// One integer token; 0 without an error when there is none. A token that is not an
// integer as a whole (12x, 1.5, --5, a value beyond 32 bits; integer_text.h gives the
// syntax) leaves 106 and gives 0. The programs keep the low 16 bits (low16 of int16.h).
CONSOLE_API std::int32_t read_integer(text_stream& stream);
// One real token; zero without an error when there is none. A token that is not wholly
// a real in text_to_real's syntax (1,5, 12a, 1E64), or whose value is too large, leaves
// 106 and gives zero.
CONSOLE_API Real6 read_real(text_stream& stream);

// Discards the input up to and including the next line end: CR LF, a CR alone, or an LF
// alone. With nothing read before it, this is the pause that waits for Enter. Returns
// at once at the end of the input or the end-of-file mark, and while an error is pending.
// A CR that is the last byte the input has delivered ends the line without waiting for
// more; an LF that then starts the next refill still belongs to that line end.
CONSOLE_API void end_read_line(text_stream& stream);

}  // namespace console
