// end_write and end_write_line: the end of a write statement, where a character device
// receives the statement's output.
#include "console/text_stream.h"

namespace console {

namespace {

void flush(text_stream& stream) {
    std::uint16_t code = stream.flush_op(stream);
    if (code != 0) io_result = static_cast<std::int16_t>(code);
}

}  // namespace

void end_write(text_stream& stream) {
    if (stream.flush_op != nullptr && io_result == 0) flush(stream);
}

void end_write_line(text_stream& stream) {
    // Whether to flush is decided by the state the line end found, not by the outcome of
    // storing it: when the CR fills the buffer and its hand-over fails, the LF still goes
    // into the emptied buffer and the flush still offers it to the device.
    bool usable = io_result == 0 && stream.mode == mode_output;
    store_bytes(stream, line_end, sizeof line_end);
    if (usable && stream.flush_op != nullptr) flush(stream);
}

}  // namespace console
