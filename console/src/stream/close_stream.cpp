// close_stream and release_handle.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console {

std::uint16_t stream_internal::release_handle(text_stream& stream) {
    // The standard handles 0 to 4 belong to whoever started the program.
    return stream.handle > 4 ? error_number(platform::close_handle(stream.handle)) : 0;
}

void close_stream(text_stream& stream) {
    using stream_internal::keep_failure;
    if (stream.mode == mode_output) {
        keep_failure(stream.in_out_op(stream));  // also when the buffer is empty
    } else if (stream.mode != mode_input) {
        keep_failure(error_code::stream_not_open);
        return;
    }
    keep_failure(stream.close_op(stream));
    stream.mode = mode_closed;
}

}  // namespace console
