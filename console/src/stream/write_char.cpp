// write_char: one byte right-aligned in a field.
#include "stream/stream_internal.h"

namespace console {

void write_char(text_stream& stream, std::uint8_t byte, std::int16_t width) {
    stream_internal::store_fill(stream, width, 1);
    stream_internal::store_bytes(stream, &byte, 1);
}

}  // namespace console
