// One result line of the real6 tool, built in place where it will be handed over (the
// tool's output buffer keeps room for the longest answer ahead of each line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/real6.h"

namespace real6_tool {

class answer {
public:
    // Long enough for any result, the longest being to_text's quoted field (a fill of up
    // to 32767 spaces and the text); a reason that quotes a long token cuts it short.
    static constexpr std::size_t capacity = 2 + 32767 + 64;

    // `room` holds `capacity` bytes.
    explicit answer(char* room) : text_(room) {}

    void put(std::string_view text);
    void put_real(console::Real6 x);  // 12 upper-case hexadecimal digits, byte 0 first
    void put_integer(std::int32_t n);
    void put_error(std::uint16_t number);  // "error N": what a checked form would have raised
    // "bad input: " and the reason.
    void put_bad(std::string_view reason);
    // "bad input: " and the reason, with `token` (of the line) quoted in it: at most its
    // first 40 bytes, never part of a UTF-8 character, and "..." when it is cut; the bytes
    // a terminal would obey are shown as escapes (visible_text.h).
    void put_bad(std::string_view reason_before, std::string_view token, std::string_view reason_after);

    std::string_view text() const { return {text_, length_}; }
    bool bad() const { return bad_; }

private:
    char* text_;
    std::size_t length_ = 0;
    bool bad_ = false;
};

}  // namespace real6_tool
