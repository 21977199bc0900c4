// write_real: a real right-aligned in a field, never shortened.
#include "console/int16.h"
#include "console/real_text.h"
#include "stream/stream_internal.h"

namespace console {

void write_real(text_stream& stream, Real6 value, std::int16_t width, std::int16_t decimals) {
    std::int16_t precision = decimals;
    if (decimals < 0) {
        // In 16 bits like the fill, as in every item write: below 8 the width
        // gives two significant digits, except where 6 − width wraps (-32768 to -32762).
        precision = sub16(6, width);
        if (precision > -2) precision = -2;
    }
    std::uint8_t text[real_text_capacity];
    std::uint8_t count = real_to_text(value, precision, text);
    stream_internal::store_fill(stream, width, count);
    stream_internal::store_bytes(stream, text, count);
}

}  // namespace console
