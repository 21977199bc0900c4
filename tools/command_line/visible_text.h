// Text from the command line or from input, made safe to quote in a message: a terminal
// that shows the message must not take any of it as a command. Printable ASCII and valid
// UTF-8 text (Cyrillic, say) pass as they are; every other byte is written as a visible
// escape, as GNU tools quote a file name: the C escapes \a \b \t \n \v \f \r, \e for ESC,
// \\ for the backslash itself (so the escapes can be told from typed text), and \xNN for
// the rest: the other control bytes, DEL, the C1 controls (U+0080 to U+009F, whose UTF-8
// form terminals obey too: both bytes are escaped), and every byte of input that is not
// UTF-8 (a stray continuation byte, an overlong or cut form, a surrogate, above U+10FFFF).
#pragma once

#include <cstddef>
#include <string_view>

namespace command_line {

namespace visible_internal {

// The length of the UTF-8 character of printable text at the start of `text`, or 0 when
// its first byte must be escaped.
constexpr std::size_t printable_character(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) return lead == '\\' ? 0 : 1;
    // The range the second byte must be in, which rules out overlong forms, surrogates and
    // code points above U+10FFFF; the other continuation bytes are 80 to BF.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        if (lead == 0xC2) low = 0xA0;  // C2 80 to C2 9F are the C1 controls
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// The escape of a byte that is not shown as it is, in `room` (4 bytes); returns its length.
constexpr std::size_t escape(unsigned char byte, char (&room)[4]) {
    constexpr std::string_view named = "\a\b\t\n\v\f\r\x1b\\";
    constexpr std::string_view names = "abtnvfre\\";
    room[0] = '\\';
    const std::size_t at = named.find(static_cast<char>(byte));
    if (at != std::string_view::npos) {
        room[1] = names[at];
        return 2;
    }
    constexpr std::string_view digits = "0123456789abcdef";
    room[1] = 'x';
    room[2] = digits[byte >> 4];
    room[3] = digits[byte & 0xF];
    return 4;
}

}  // namespace visible_internal

// Hands `text` to `put` (a callable taking a std::string_view) in pieces, the bytes that
// need it escaped. At most four bytes go out for each byte of `text`.
template <class Put>
void put_visible(std::string_view text, Put&& put) {
    while (!text.empty()) {
        std::size_t shown = 0;
        for (std::size_t n; shown < text.size() && (n = visible_internal::printable_character(text.substr(shown))) > 0;) {
            shown += n;
        }
        if (shown > 0) put(text.substr(0, shown));
        text.remove_prefix(shown);
        if (text.empty()) return;
        char room[4];
        const std::size_t length = visible_internal::escape(static_cast<unsigned char>(text.front()), room);
        put(std::string_view(room, length));
        text.remove_prefix(1);
    }
}

}  // namespace command_line
