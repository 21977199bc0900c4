// close_stream: the last hand-over, then the binder's release.
#include "stream/stream_internal.h"

namespace console {

void close_stream(text_stream& stream) {
    using stream_internal::keep_failure;
    if (stream.mode == mode_output) {
        keep_failure(stream.in_out_op(stream));  // also when the buffer is empty
    } else if (stream.mode != mode_input) {
        keep_failure(error_code::stream_not_open);
        return;
    }
    if (stream.close_op != nullptr) keep_failure(stream.close_op(stream));
    stream.mode = mode_closed;
}

}  // namespace console
