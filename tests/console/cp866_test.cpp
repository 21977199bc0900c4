// The CP866 table against the C library's converter, and texts built from it.
#include <console/cp866.h>
#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace {

using namespace console;

// Encodes one code point in one to three bytes; there is no four-byte form, so c must stay below
// 0x10000. For U+0401, 0x401 >> 6 is 0x10, giving D0, and the low six bits give 81.
std::string utf8_of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Cp866, UpperHalfAgreesWithTheSystemConverter) {
    // The counter is an int because an 8-bit one would wrap before reaching 0x100; byte 0x80 is
    // entry 0 of the table.
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(test_support::cp866(utf8_of(cp866_upper_half[b - 0x80])), std::string(1, static_cast<char>(b)))
            << "byte " << b;
}

TEST(Cp866, LiteralsBecomeCp866BytesAtCompileTime) {
    constexpr text t = "d=Ёё ■"_cp866;
    // The length counts CP866 bytes, one per character; the same six characters take ten bytes in
    // UTF-8.
    static_assert(t.length == 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.bytes), t.length), "d=\xF0\xF1 \xFE");
    constexpr text latin_and_cyrillic = "aа"_cp866;  // Latin a, then Cyrillic а
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(latin_and_cyrillic.bytes), 2), "a\xA0");
    static_assert(""_cp866.length == 0);
}

}  // namespace
