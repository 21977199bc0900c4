// prepare_stream, open_stream and the standard open, which decides once, from the
// handle, how the stream hands its output over.
#include "console/number_input.h"
#include "console/text_stream.h"
#include "platform/platform.h"

namespace console {

void prepare_stream(text_stream& stream) {
    stream.handle = 0;
    stream.mode = mode_closed;
    stream.buffer_size = stream_buffer_size;
    stream.buffer_pos = 0;
    stream.buffer_end = 0;
    stream.buffer = stream.buffer_bytes;
    stream.open_op = standard_open;
    stream.in_out_op = nullptr;
    stream.flush_op = nullptr;
    stream.close_op = nullptr;
    stream.name[0] = '\0';
}

std::uint16_t standard_open(text_stream& stream) {
    // An empty name binds the stream to the standard handle of its mode; nothing is opened.
    if (stream.mode == mode_input) {
        stream.handle = 0;
        stream.in_out_op = file_read;
        stream.flush_op = nullptr;
    } else {
        stream.handle = 1;
        switch (platform::query_handle(stream.handle)) {
            case platform::handle_kind::terminal:
                stream.in_out_op = stream.flush_op = terminal_write;
                break;
            case platform::handle_kind::device:
                stream.in_out_op = stream.flush_op = device_write;
                break;
            case platform::handle_kind::file:
                stream.in_out_op = file_write;
                stream.flush_op = nullptr;
                break;
        }
    }
    stream.close_op = release_handle;
    return 0;
}

void open_stream(text_stream& stream, std::uint16_t new_mode) {
    if (stream.mode == mode_input || stream.mode == mode_output) {
        close_stream(stream);
    } else if (stream.mode != mode_closed) {
        io_result = 102;
        return;
    }
    stream.mode = new_mode;
    stream.buffer_pos = 0;
    stream.buffer_end = 0;
    std::uint16_t code = stream.open_op(stream);
    if (code != 0) {
        io_result = static_cast<std::int16_t>(code);
        stream.mode = mode_closed;
    }
}

}  // namespace console
