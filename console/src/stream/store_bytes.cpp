// store_bytes and store_spaces: every byte of output enters the buffer here.
#include <cstring>

#include "console/int16.h"
#include "stream/stream_internal.h"

namespace console {

namespace detail {

void store_run(text_stream& stream, const std::uint8_t* source, std::uint16_t count, std::uint16_t stride) {
    if (io_result != 0) return;
    if (stream.mode != mode_output) {
        io_result = 105;
        return;
    }
    while (count > 0) {
        std::uint16_t room = static_cast<std::uint16_t>(stream.buffer_size - stream.buffer_pos);
        std::uint16_t take = count < room ? count : room;
        std::uint8_t* at = stream.buffer + stream.buffer_pos;
        if (stride == 0) {
            std::memset(at, *source, take);
        } else {
            std::memcpy(at, source, take);
            source += take;
        }
        stream.buffer_pos = static_cast<std::uint16_t>(stream.buffer_pos + take);
        count = static_cast<std::uint16_t>(count - take);
        if (stream.buffer_pos == stream.buffer_size) {
            std::uint16_t code = stream.in_out_op(stream);
            if (code != 0) io_result = static_cast<std::int16_t>(code);
        }
    }
}

void store_fill(text_stream& stream, std::int16_t width, std::uint16_t length) {
    std::int16_t fill = sub16(width, static_cast<std::int16_t>(length));
    if (fill > 0) store_spaces(stream, static_cast<std::uint16_t>(fill));
}

}  // namespace detail

void store_bytes(text_stream& stream, const std::uint8_t* bytes, std::uint16_t count) {
    detail::store_run(stream, bytes, count, 1);
}

void store_spaces(text_stream& stream, std::uint16_t count) {
    static constexpr std::uint8_t space = ' ';
    detail::store_run(stream, &space, count, 0);
}

}  // namespace console
