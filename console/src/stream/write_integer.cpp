// write_integer and decimal_text: a 32-bit signed value in plain decimal.
#include <cstring>

#include "stream/stream_internal.h"

namespace console {

std::uint16_t decimal_text(std::int32_t value, std::uint8_t (&scratch)[32]) {
    // The magnitude as unsigned, so that -2^31 gives the digits of 2^31.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::uint8_t* end = scratch + sizeof scratch;
    std::uint8_t* first = end;
    do {
        *--first = static_cast<std::uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = '-';
    auto count = static_cast<std::uint16_t>(end - first);
    std::memmove(scratch, first, count);
    return count;
}

void write_integer(text_stream& stream, std::int32_t value, std::int16_t width) {
    std::uint8_t scratch[32];
    std::uint16_t count = decimal_text(value, scratch);
    detail::store_fill(stream, width, count);
    store_bytes(stream, scratch, count);
}

}  // namespace console
