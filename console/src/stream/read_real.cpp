// read_real: one real token. No token at all is zero without a new error; a token that
// is not wholly a real is 106.
#include "console/real_text.h"
#include "stream/stream_internal.h"

namespace console {

Real6 read_real(text_stream& stream) {
    std::uint8_t token[real_token_limit];
    std::uint8_t count = stream_internal::read_token(stream, token, real_token_limit);
    if (count == 0) return Real6{};
    text_conversion c = text_to_real(token, count);
    if (c.failed || c.left_over != 0) {
        stream_internal::keep_failure(error_code::invalid_number);
        return Real6{};
    }
    return c.value;
}

}  // namespace console
