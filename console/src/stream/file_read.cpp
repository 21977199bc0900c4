// file_read: the refill of an input stream, one operating-system read of at most
// buffer_size bytes, taken only when every buffered byte has been consumed.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console {

std::uint16_t stream_internal::file_read(text_stream& stream) {
    platform::transfer t = platform::read_handle(stream.handle, stream.buffer, stream.buffer_size);
    stream.buffer_pos = 0;
    stream.buffer_end = t.failure() == error_code::none ? t.count : 0;
    return error_number(t.failure());
}

}  // namespace console
