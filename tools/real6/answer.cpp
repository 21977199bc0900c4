#include "answer.h"

#include <algorithm>
#include <cstring>

#include "console/integer_text.h"
#include "digits.h"
#include "visible_text.h"

namespace real6_tool {

namespace {

constexpr std::size_t quoted_limit = 40;

// The first `limit` bytes of `token`, or fewer so as to end before a UTF-8 character
// rather than inside it. Bytes that are not UTF-8 are cut anywhere: at most three
// continuation bytes belong to one character.
std::string_view cut_at_character(std::string_view token, std::size_t limit) {
    if (token.size() <= limit) return token;
    std::size_t end = limit;
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(token[end]) & 0xC0) == 0x80; ++back) --end;
    if ((static_cast<unsigned char>(token[end]) & 0xC0) == 0x80) end = limit;
    return token.substr(0, end);
}

}  // namespace

void answer::put(std::string_view text) {
    if (text.empty()) return;  // its data may be null, which memcpy must not be given
    const std::size_t n = std::min(text.size(), capacity - length_);
    std::memcpy(text_ + length_, text.data(), n);
    length_ += n;
}

void answer::put_real(console::Real6 x) {
    if (capacity - length_ < 12) return;
    char* at = text_ + length_;
    const console::real_bytes bytes = console::real_to_bytes(x);
#pragma GCC unroll 6
    for (std::size_t i = 0; i < 6; ++i) std::memcpy(at + 2 * i, hex_pair(bytes[i]), 2);
    length_ += 12;
}

void answer::put_integer(std::int32_t n) {
    std::uint8_t text[11];
    const std::uint8_t length = console::decimal_text(n, text);
    put({reinterpret_cast<const char*>(text), length});
}

void answer::put_error(std::uint16_t number) {
    put("error ");
    put_integer(number);
}

void answer::put_bad(std::string_view reason) {
    bad_ = true;
    put("bad input: ");
    put(reason);
}

void answer::put_bad(std::string_view reason_before, std::string_view token, std::string_view reason_after) {
    put_bad(reason_before);
    const std::string_view shown = cut_at_character(token, quoted_limit);
    put("'");
    command_line::put_visible(shown, [this](std::string_view piece) { put(piece); });
    put(shown.size() < token.size() ? "...'" : "'");
    put(reason_after);
}

}  // namespace real6_tool
