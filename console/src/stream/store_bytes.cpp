// store_run and store_fill: every byte of output enters the buffer here.
#include <cstring>

#include "console/int16.h"
#include "stream/stream_internal.h"

namespace console::stream_internal {

void store_run(text_stream& stream, const std::uint8_t* source, std::uint16_t count, std::uint16_t stride) {
    if (io_result != error_code::none) return;
    if (stream.mode != mode_output) {
        keep_failure(error_code::not_open_for_output);
        return;
    }
    while (count > 0) {
        // Never 0, provided in_out_op moves buffer_pos back even when it fails; otherwise this
        // loop would not end. With room for 5, a run of 12 stores 5, hands over, then goes on with
        // 7.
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
        if (stream.buffer_pos == stream.buffer_size) keep_failure(stream.in_out_op(stream));
    }
}

// Width 5 and length 3 give 2 spaces; width 3 and length 5 give -2, so none. Width -32768 and
// length 1 wrap to 32767 spaces.
void store_fill(text_stream& stream, std::int16_t width, std::uint16_t length) {
    static constexpr std::uint8_t space = ' ';
    std::int16_t fill = sub16(width, static_cast<std::int16_t>(length));
    if (fill > 0) store_run(stream, &space, static_cast<std::uint16_t>(fill), 0);
}

}  // namespace console::stream_internal
