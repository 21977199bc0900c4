// CP866, the code page of every text the programs write: the table of its upper half
// and the compile-time literal that turns UTF-8 source text into CP866 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// The characters of the bytes 128 to 255; the lower half is ASCII.
inline constexpr char32_t cp866_upper_half[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// A text argument: 0 to 255 bytes, held as a length and the bytes (not terminated). The
// bytes must stay in place as long as the text is used; _cp866 texts always do.
struct text {
    const std::uint8_t* bytes;
    std::uint8_t length;
};

namespace cp866_internal {

// A string literal as a template argument, so that its conversion happens at compile time.
template <std::size_t N>
struct utf8_literal {
    char chars[N];
    consteval utf8_literal(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = literal[i];
    }
};

// Not constexpr: reaching it in a constant expression stops the compilation there.
void literal_is_not_cp866(const char* why);

// Decodes the UTF-8 character at literal[i], advancing i; an ill-formed sequence is a
// compile-time error.
template <std::size_t N>
consteval char32_t next_code_point(const utf8_literal<N>& literal, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(literal.chars[k]); };
    std::uint8_t lead = byte(i);
    std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : 3;
    if (extra == 3 && (lead >> 3) != 0x1E) literal_is_not_cp866("ill-formed UTF-8");
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        if (i + k >= N - 1 || (byte(i + k) & 0xC0) != 0x80) literal_is_not_cp866("ill-formed UTF-8");
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return code;
}

consteval std::uint8_t cp866_byte(char32_t code) {
    if (code < 0x80) return static_cast<std::uint8_t>(code);
    for (std::size_t k = 0; k < 128; ++k)
        if (cp866_upper_half[k] == code) return static_cast<std::uint8_t>(0x80 + k);
    literal_is_not_cp866("a character without a CP866 byte");
    return 0;
}

template <std::size_t N>
consteval std::size_t code_point_count(const utf8_literal<N>& literal) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < N - 1; ++count) next_code_point(literal, i);
    return count;
}

template <std::size_t Length>
struct cp866_bytes {
    static_assert(Length <= 255, "a text holds at most 255 bytes");
    std::uint8_t bytes[Length == 0 ? 1 : Length];
    constexpr operator text() const { return {bytes, static_cast<std::uint8_t>(Length)}; }
};

template <utf8_literal S>
consteval auto encode_cp866() {
    cp866_bytes<code_point_count(S)> out{};
    std::size_t i = 0;
    for (std::size_t k = 0; i < sizeof S.chars - 1; ++k) out.bytes[k] = cp866_byte(next_code_point(S, i));
    return out;
}

template <utf8_literal S>
inline constexpr auto cp866_storage = encode_cp866<S>();

}  // namespace cp866_internal

// "введите"_cp866 is the text of the CP866 bytes of those characters, built at compile time
// and stored once per literal. A literal with a character that CP866 lacks, ill-formed
// UTF-8, or more than 255 characters does not compile.
template <cp866_internal::utf8_literal S>
constexpr text operator""_cp866() {
    return cp866_internal::cp866_storage<S>;
}

}  // namespace console
