// end_read_line: discards the input through the next line end. A line ends with CR LF,
// with a CR alone, or with an LF alone, the line end of Linux terminals, files and pipes;
// a CR LF pair is one line end even when a refill falls between its two bytes. The
// end-of-file mark is never consumed, so every later call returns at once.
//
// A CR that is the last byte of a refill ends the line at once: waiting for the next
// byte only to see whether it is an LF would hold the program up until the user types
// another line (a terminal in raw mode, a driver that sends CR and waits for the next
// prompt). The stream remembers it instead, and the next refill drops an LF at its start.
#include "stream/stream_internal.h"

namespace console {

void end_read_line(text_stream& stream) {
    using namespace stream_internal;
    bool after_cr = false;
    scan_input(stream, [&](std::uint8_t byte) {
        if (after_cr) return byte == 10 ? scan_step::consume_and_stop : scan_step::stop;
        if (byte == 13) {
            // The recogniser sees the byte at buffer_pos, before it is consumed.
            if (stream.buffer_pos + 1 == stream.buffer_end) {
                stream.line_end_open = 1;
                return scan_step::consume_and_stop;
            }
            after_cr = true;
            return scan_step::consume;
        }
        if (byte == 10) return scan_step::consume_and_stop;
        if (byte == end_of_file_mark) return scan_step::stop;
        return scan_step::consume;
    });
}

}  // namespace console
