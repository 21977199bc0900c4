// close_stream and release_handle.
#include "console/text_stream.h"
#include "platform/platform.h"

namespace console {

std::uint16_t release_handle(text_stream& stream) {
    // The standard handles 0 to 4 belong to whoever started the program.
    return stream.handle > 4 ? error_number(platform::close_handle(stream.handle)) : 0;
}

void close_stream(text_stream& stream) {
    auto note = [](std::uint16_t code) {
        if (code != 0) io_result = static_cast<std::int16_t>(code);
    };
    if (stream.mode == mode_output) {
        note(stream.in_out_op(stream));  // also when the buffer is empty
    } else if (stream.mode != mode_input) {
        io_result = 103;
        return;
    }
    note(stream.close_op(stream));
    stream.mode = mode_closed;
}

}  // namespace console
