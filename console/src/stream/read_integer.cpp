// read_integer: one integer token. No token at all is 0 without a new error; a token
// that is not wholly an integer is 106.
#include "console/integer_text.h"
#include "stream/stream_internal.h"

namespace console {

std::int32_t read_integer(text_stream& stream) {
    std::uint8_t token[integer_token_limit];
    std::uint8_t count = stream_internal::read_token(stream, token, integer_token_limit);
    if (count == 0) return 0;
    integer_conversion c = integer_from_text(token, count);
    if (c.failed || c.left_over != 0) {
        stream_internal::keep_failure(error_code::invalid_number);
        return 0;
    }
    return c.value;
}

}  // namespace console
