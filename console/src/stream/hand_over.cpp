// The hand-over operations: the in/out operation of an output stream (and the flush of a
// character device), which empty the buffer into the handle.
#include "console/text_stream.h"
#include "platform/platform.h"

namespace console {

namespace {

// The buffer counts as empty before the call, so that a failure leaves no bytes behind
// to be handed over twice.
std::uint16_t take_pending(text_stream& stream) {
    std::uint16_t n = stream.buffer_pos;
    stream.buffer_pos = 0;
    return n;
}

}  // namespace

std::uint16_t device_write(text_stream& stream) {
    std::uint16_t n = take_pending(stream);
    return platform::write_handle(stream.handle, stream.buffer, n).error;
}

std::uint16_t terminal_write(text_stream& stream) {
    std::uint16_t n = take_pending(stream);
    return platform::write_terminal(stream.handle, stream.buffer, n).error;
}

std::uint16_t file_write(text_stream& stream) {
    std::uint16_t n = take_pending(stream);
    platform::transfer t = platform::write_handle(stream.handle, stream.buffer, n);
    if (t.error != 0) return t.error;
    return t.count == n ? 0 : 101;
}

}  // namespace console
