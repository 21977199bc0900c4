// The statements a program is written in: a bare Real6 item is the 17-character form.
#include <console/real_text.h>
#include <console/statements.h>
#include <gtest/gtest.h>

#include <string>

#include "fake_stream.h"

namespace {

using namespace console;
using test_support::fake_output;

// Turns a decimal text into a Real6 and keeps only the value of the conversion result, so pass
// well-formed numbers. The length travels as one byte, which limits the text to 255 characters.
Real6 real_of(const std::string& s) {
    return text_to_real(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<std::uint8_t>(s.size())).value;
}

TEST(WriteStatement, BareRealIsTheSeventeenCharacterForm) {
    struct {
        const char* value;
        const char* printed;
    } cases[] = {
        {"0", " 0.0000000000E+00"},
        {"-2.5", "-2.5000000000E+00"},
        {"1E38", " 1.0000000000E+38"},
        {"1.23456789012345", " 1.2345678901E+00"},
    };
    for (const auto& c : cases) {
        const Real6 x = real_of(c.value);
        fake_output bare, explicit_field;
        write_line(bare.stream, "x="_cp866, x);
        // Width 17 with -1 decimals spells out the exponent form, the reference for the bare item.
        write_line(explicit_field.stream, "x="_cp866, real_field{x, 17, -1});
        EXPECT_EQ(bare.received, "x=" + std::string(c.printed) + "\r\n") << c.value;
        EXPECT_EQ(bare.received, explicit_field.received) << c.value;
    }
}

TEST(WriteStatement, RealFieldKeepsOtherWidths) {
    fake_output out;
    // 2.50 is padded to 8 columns; of the two blanks before the second number, one is the
    // character item and the other its sign position.
    write(out.stream, real_field{real_of("2.5"), 8, 2}, ' ', real_field{real_of("2.5")});
    EXPECT_EQ(out.received, "    2.50  2.5000000000E+00");
}

}  // namespace
