// end_write and end_write_line: the end of a write statement, where a character device
// receives the statement's output.
#include "stream/stream_internal.h"

namespace console {

void end_write(text_stream& stream) {
    if (stream.flush_op != nullptr && io_result == error_code::none) stream_internal::keep_failure(stream.flush_op(stream));
}

void end_write_line(text_stream& stream) {
    // Whether to flush is decided by the state the line end found, not by the outcome of
    // storing it: when the CR fills the buffer and its hand-over fails, the LF still goes
    // into the emptied buffer and the flush still offers it to the device.
    bool usable = io_result == error_code::none && stream.mode == mode_output;
    stream_internal::store_bytes(stream, line_end, sizeof line_end);
    if (usable && stream.flush_op != nullptr) stream_internal::keep_failure(stream.flush_op(stream));
}

}  // namespace console
