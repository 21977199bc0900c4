#include "answer.h"

#include <algorithm>
#include <cstring>

namespace real6_tool {

void answer::put(std::string_view text) {
    if (text.empty()) return;  // its data may be null, which memcpy must not be given
    const std::size_t n = std::min(text.size(), sizeof text_ - length_);
    std::memcpy(text_ + length_, text.data(), n);
    length_ += n;
}

void answer::put_real(console::Real6 x) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char hex[12];
    for (int i = 0; i < 6; ++i) {
        hex[2 * i] = digits[x.bytes[i] >> 4];
        hex[2 * i + 1] = digits[x.bytes[i] & 0xF];
    }
    put({hex, sizeof hex});
}

void answer::put_integer(std::int64_t n) {
    char digits[24];
    std::size_t at = sizeof digits;
    // Work on the magnitude as unsigned, so that the most negative value needs no care.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) digits[--at] = '-';
    put({digits + at, sizeof digits - at});
}

void answer::put_error(std::uint16_t number) {
    put("error ");
    put_integer(number);
}

void answer::put_bad(std::string_view reason_before, std::string_view detail, std::string_view reason_after) {
    bad_ = true;
    put("bad input: ");
    put(reason_before);
    if (!detail.empty()) {
        put("'");
        put(detail.substr(0, 40));
        put(detail.size() > 40 ? "...'" : "'");
    }
    put(reason_after);
}

}  // namespace real6_tool
