// read_token: skips blanks and line ends, then collects one maximal run of token bytes,
// cut after `limit` bytes. The byte that ends the token stays for the next operation.
#include "stream/stream_internal.h"

namespace console::stream_internal {

std::uint8_t read_token(text_stream& stream, std::uint8_t* token, std::uint8_t limit) {
    std::uint8_t count = 0;
    scan_input(stream, [&](std::uint8_t byte) {
        if (byte == end_of_file_mark) return scan_step::stop;
        if (is_blank(byte)) return count == 0 ? scan_step::consume : scan_step::stop;
        token[count++] = byte;
        return count == limit ? scan_step::consume_and_stop : scan_step::consume;
    });
    return count;
}

}  // namespace console::stream_internal
