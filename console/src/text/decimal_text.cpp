// decimal_text: the plain decimal form of a 32-bit signed value.
#include <cstring>

#include "console/integer_text.h"

namespace console {

std::uint8_t decimal_text(std::int32_t value, std::uint8_t (&text)[11]) {
    // The magnitude as unsigned, so that -2^31 gives the digits of 2^31.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::uint8_t* end = text + sizeof text;
    std::uint8_t* first = end;
    do {
        *--first = static_cast<std::uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = '-';
    auto count = static_cast<std::uint8_t>(end - first);
    std::memmove(text, first, count);
    return count;
}

}  // namespace console
