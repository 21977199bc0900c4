// write_integer: a 32-bit signed value in plain decimal, right-aligned in a field.
#include "console/integer_text.h"
#include "stream/stream_internal.h"

namespace console {

void write_integer(text_stream& stream, std::int32_t value, std::int16_t width) {
    std::uint8_t text[11];
    std::uint8_t count = decimal_text(value, text);
    stream_internal::store_fill(stream, width, count);
    stream_internal::store_bytes(stream, text, count);
}

}  // namespace console
