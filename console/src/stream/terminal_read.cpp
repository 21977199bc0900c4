// terminal_read: the refill of an input stream at a terminal. A terminal's typed text is
// UTF-8 on every host (the platform layer makes it so); the layer reads CP866 bytes, as
// it writes them, so each character becomes its CP866 byte here, "?" where CP866 has
// none and for each byte that begins no well-formed character.
#include "platform/platform.h"
#include "stream/stream_internal.h"

namespace console {

namespace {

// The bytes of the UTF-8 character that `lead` begins; 0 for a byte that begins none.
std::uint8_t character_length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

constexpr bool continues(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

std::uint8_t cp866_of(char32_t c) {
    for (std::uint8_t k = 0; k < 128; ++k)
        if (cp866_upper_half[k] == c) return static_cast<std::uint8_t>(0x80 + k);
    return '?';
}

// The CP866 bytes of `count` typed bytes into `out`, which takes at most `count`.
std::uint16_t to_cp866(const std::uint8_t* typed, std::uint16_t count, std::uint8_t* out) {
    std::uint16_t n = 0;
    for (std::uint16_t i = 0; i < count;) {
        const std::uint8_t length = character_length(typed[i]);
        bool whole = length != 0 && i + length <= count;
        char32_t c = length == 1 ? typed[i] : typed[i] & (0x7F >> length);
        for (std::uint8_t k = 1; whole && k < length; ++k) {
            whole = continues(typed[i + k]);
            c = (c << 6) | (typed[i + k] & 0x3F);
        }
        if (!whole) {
            out[n++] = '?';
            ++i;
            continue;
        }
        // A character written longer than it needs is none of the upper half's either.
        out[n++] = length == 1 ? static_cast<std::uint8_t>(c) : cp866_of(c);
        i = static_cast<std::uint16_t>(i + length);
    }
    return n;
}

}  // namespace

error_code stream_internal::terminal_read(text_stream& stream) {
    // Room for the rest of a character that the read cut off: those bytes are read one by
    // one (a terminal hands over a line once it is complete, or the key is being typed).
    constexpr std::uint16_t most_cut = 3;
    static_assert(stream_buffer_size > most_cut);
    std::uint8_t typed[stream_buffer_size];
    const std::uint16_t asked = static_cast<std::uint16_t>(stream.buffer_size - most_cut);
    platform::transfer t = read_input(stream, typed, asked);
    std::uint16_t count = t.failure() == error_code::none ? t.count : 0;
    // Where the last character begins: at most most_cut continuation bytes follow a lead.
    std::uint16_t last = count;
    while (last > 0 && count - last <= most_cut) {
        --last;
        if (!continues(typed[last])) break;
    }
    for (std::uint16_t need = count == 0 ? 0 : character_length(typed[last]); count - last < need;) {
        platform::transfer more = read_input(stream, typed + count, 1);
        if (more.failure() != error_code::none) {
            t = more;
            count = 0;
            break;
        }
        if (more.count == 0 || !continues(typed[count])) {
            count = static_cast<std::uint16_t>(count + more.count);
            break;
        }
        ++count;
    }
    stream.buffer_pos = 0;
    stream.buffer_end = to_cp866(typed, count, stream.buffer);
    return t.failure();
}

}  // namespace console
