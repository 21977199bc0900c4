// to_text and from_text: write_real and read_real on streams of the tool's own, whose
// operations put the output into the answer and deliver the token.
#include "text_operations.h"

#include <algorithm>
#include <cstring>

#include "console/real_text.h"
#include "console/stream_binding.h"
#include "operands.h"

namespace real6_tool {

namespace {

// The context of an output stream is the answer that receives what write_real hands
// over. It has room for the most that one value gives, a fill of 32767 spaces and the
// longest text, and the quotes.
static_assert(answer::capacity >= 2 + 32767 + console::real_text_capacity);

console::error_code keep_output(console::text_stream& stream) {
    static_cast<answer*>(stream.context)->put({reinterpret_cast<const char*>(stream.buffer), stream.buffer_pos});
    stream.buffer_pos = 0;
    return console::error_code::none;
}

// The context of an input stream is the token still to be delivered, at most a buffer's
// worth per refill.
console::error_code deliver_input(console::text_stream& stream) {
    std::string_view& pending = *static_cast<std::string_view*>(stream.context);
    const std::size_t n = std::min<std::size_t>(pending.size(), stream.buffer_size);
    std::memcpy(stream.buffer, pending.data(), n);
    pending.remove_prefix(n);
    stream.buffer_pos = 0;
    stream.buffer_end = static_cast<std::uint16_t>(n);
    return console::error_code::none;
}

bool read_int16(std::string_view token, std::int16_t& n, answer& out) {
    std::int32_t value = 0;
    if (!read_int32(token, value, out)) return false;
    if (value < -32768 || value > 32767) {
        out.put_bad("", token, " is not a 16-bit signed integer");
        return false;
    }
    n = static_cast<std::int16_t>(value);
    return true;
}

}  // namespace

void to_text(std::span<const std::string_view> operands, answer& out) {
    console::Real6 x;
    std::int16_t width = 0, decimals = 0;
    if (!read_real(operands[0], x, out) || !read_int16(operands[1], width, out) ||
        !read_int16(operands[2], decimals, out))
        return;
    console::text_stream stream{};
    console::bind_stream(stream, console::mode_output, {.in_out = keep_output}, &out);
    out.put("\"");
    console::write_real(stream, x, width, decimals);
    keep_output(stream);
    out.put("\"");
}

void from_text(std::span<const std::string_view> operands, answer& out) {
    std::string_view pending = operands[0];
    console::text_stream stream{};
    console::bind_stream(stream, console::mode_input, {.in_out = deliver_input}, &pending);
    const console::Real6 x = console::read_real(stream);
    if (const console::error_code code = console::take_io_result(); code != console::error_code::none) {
        out.put_error(console::error_number(code));
    } else {
        out.put_real(x);
    }
}

}  // namespace real6_tool
