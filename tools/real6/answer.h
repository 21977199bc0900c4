// One result line of the real6 tool, built in a fixed buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/real6.h"

namespace real6_tool {

class answer {
public:
    void put(std::string_view text);
    void put_real(console::Real6 x);  // 12 upper-case hexadecimal digits, byte 0 first
    void put_integer(std::int64_t n);
    void put_error(std::uint16_t number);  // "error N": what a checked form would have raised
    // "bad input: " and the reason, with `detail` (a token of the line) quoted in it.
    void put_bad(std::string_view reason_before, std::string_view detail = {}, std::string_view reason_after = {});

    std::string_view text() const { return {text_, length_}; }
    bool bad() const { return bad_; }

private:
    // Long enough for any result, the longest being to_text's quoted field (a fill of up
    // to 32767 spaces and the text); a reason that quotes a long token is cut short.
    char text_[2 + 32767 + 64];
    std::size_t length_ = 0;
    bool bad_ = false;
};

}  // namespace real6_tool
