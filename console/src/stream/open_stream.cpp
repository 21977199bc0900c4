// prepare_stream, open_stream, bind_stream and the standard open, which decides once,
// from the handle, how the stream hands its output over.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console {

using namespace stream_internal;

// Must run before the first open_stream, which rejects an unknown mode and calls open_op
// unchecked.
void prepare_stream(text_stream& stream) {
    stream.handle = 0;
    stream.mode = mode_closed;
    stream.buffer_size = stream_buffer_size;
    stream.buffer_pos = 0;
    stream.buffer_end = 0;
    stream.line_end_open = 0;
    stream.lost_output = error_code::none;
    // Points into the record itself, so a plain copy of the stream would still use the original's
    // buffer.
    stream.buffer = stream.buffer_bytes;
    stream.open_op = standard_open;
    stream.in_out_op = nullptr;
    stream.flush_op = nullptr;
    stream.close_op = nullptr;
    stream.context = nullptr;
}

// Relies on open_stream having set the mode; any mode other than mode_input takes the output
// branch.
error_code stream_internal::standard_open(text_stream& stream) {
    // The stream is bound to the standard handle of its mode; nothing is opened.
    if (stream.mode == mode_input) {
        stream.handle = 0;
        stream.in_out_op = platform::query_handle(stream.handle) == platform::handle_kind::terminal ? terminal_read
                                                                                                    : file_read;
        stream.flush_op = nullptr;
    } else {
        stream.handle = 1;
        switch (platform::query_handle(stream.handle)) {
            case platform::handle_kind::terminal:
                // With the same operation in both slots, output leaves when the buffer fills and
                // also at the end of each write statement, so a prompt shows before the program
                // waits for input.
                stream.in_out_op = stream.flush_op = terminal_write;
                break;
            case platform::handle_kind::device:
                stream.in_out_op = stream.flush_op = plain_write;
                break;
            case platform::handle_kind::file:
                stream.in_out_op = plain_write;
                // Without a flush, end_write leaves the bytes buffered and a file gets them a
                // bufferful at a time.
                stream.flush_op = nullptr;
                break;
        }
    }
    return error_code::none;
}

void open_stream(text_stream& stream, std::uint16_t new_mode) {
    if (stream.mode == mode_input || stream.mode == mode_output) {
        close_stream(stream);
    } else if (stream.mode != mode_closed) {
        keep_failure(error_code::stream_not_prepared);
        return;
    }
    // Set before open_op runs, because standard_open picks the handle by it.
    stream.mode = new_mode;
    stream.buffer_pos = 0;
    stream.buffer_end = 0;
    stream.line_end_open = 0;
    // A loss kept from the previous opening would make the hand-over operations drop all new
    // output.
    stream.lost_output = error_code::none;
    error_code code = stream.open_op(stream);
    if (code != error_code::none) {
        keep_failure(code);
        stream.mode = mode_closed;
    }
}

namespace {

// A bound stream keeps its table when it is opened again.
error_code keep_binding(text_stream&) { return error_code::none; }

}  // namespace

// The stream is usable at once, without open_stream. The operations are copied out of the table,
// but context is kept as a pointer and must stay valid while they use it.
void bind_stream(text_stream& stream, std::uint16_t mode, const stream_operations& operations, void* context) {
    prepare_stream(stream);
    stream.open_op = keep_binding;
    stream.in_out_op = operations.in_out;
    stream.flush_op = operations.flush;
    stream.close_op = operations.close;
    stream.context = context;
    stream.mode = mode;
}

// Clearing the code lets input and output work again, since store_run and scan_input do nothing
// while one is pending.
error_code take_io_result() {
    error_code code = io_result;
    io_result = error_code::none;
    return code;
}

}  // namespace console
