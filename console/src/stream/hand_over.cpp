// The hand-over operations: the in/out operation of an output stream (and the flush of a
// character device), which empty the buffer into the handle.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console::stream_internal {

namespace {

// The buffer counts as empty before the call, so that a failure leaves no bytes behind
// to be handed over twice.
std::uint16_t take_pending(text_stream& stream) {
    std::uint16_t n = stream.buffer_pos;
    stream.buffer_pos = 0;
    return n;
}

// A failed hand-over lost its bytes: it is kept, and every later hand-over of the stream
// drops its bytes with the same error, so what reached the handle stays the start of
// the output, without a gap (the failure may have been passing, such as a device error).
error_code kept(text_stream& stream, error_code error) {
    if (error != error_code::none) stream.lost_output = error;
    return error;
}

bool output_lost(text_stream& stream) {
    if (stream.lost_output == error_code::none) return false;
    take_pending(stream);
    return true;
}

}  // namespace

// The platform's write takes every byte or fails (a call that takes nothing is disk_full
// there), so a hand-over has no short write of its own to report.
error_code plain_write(text_stream& stream) {
    if (output_lost(stream)) return stream.lost_output;
    std::uint16_t n = take_pending(stream);
    return kept(stream, platform::write_handle(stream.handle, stream.buffer, n).failure());
}

error_code terminal_write(text_stream& stream) {
    // A CP866 byte takes at most three bytes of UTF-8, so the buffer's worth fits here.
    static_assert(stream_buffer_size <= 128);
    std::uint8_t utf8[3 * 128];
    if (output_lost(stream)) return stream.lost_output;
    std::uint16_t n = take_pending(stream);
    std::uint16_t length = 0;
    for (std::uint16_t i = 0; i < n; ++i) {
        std::uint8_t byte = stream.buffer[i];
        if (byte < 0x80) {
            utf8[length++] = byte;
            continue;
        }
        char32_t c = cp866_upper_half[byte - 0x80];
        if (c < 0x800) {
            utf8[length++] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        } else {
            utf8[length++] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
            utf8[length++] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        }
        utf8[length++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    }
    return kept(stream, platform::write_handle(stream.handle, utf8, length).failure());
}

}  // namespace console::stream_internal
