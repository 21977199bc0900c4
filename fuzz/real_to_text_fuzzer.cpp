// real_to_text and write_real on arbitrary six-byte values with every width and every
// number of decimals.
//
// The text is never longer than 52 characters and has the shape of its form: the exponent
// form, a sign position, N digits (one before the point) and a two-digit exponent, is
// the value's 12-digit string rounded half up to N digits; the fixed form is an optional
// minus, the integer digits and the decimals asked for. write_real puts the text right-
// aligned in the field, and a text of eleven significant digits always reads back.
//
// The input: six bytes of value, then the width and the decimals, each two bytes (low
// byte first). Missing bytes read as zero.
#include <console/int16.h>
#include <console/real6.h>
#include <console/real_text.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "real/real_digits.h"
#include "fake_stream.h"
#include "fuzz_check.h"

namespace {

using namespace console;
using fuzz::require;

constexpr std::size_t longest_text = 52;  // a sign, 39 integer digits, the point, 11 decimals

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The digit string of `value` rounded half up to n significant digits (1 to 11), and the
// exponent after a carry out of the first digit.
struct rounded_digits {
    std::string digits;
    int exponent;
};

rounded_digits rounded(Real6 value, int n) {
    const real_internal::real_digits d = real_internal::real_to_digits(value);
    std::string digits(reinterpret_cast<const char*>(d.digits), real_internal::real_digit_count);
    int exponent = d.exponent;
    bool carry = digits[static_cast<std::size_t>(n)] >= '5';
    digits.resize(static_cast<std::size_t>(n));
    for (std::size_t i = digits.size(); carry && i > 0; --i) {
        carry = digits[i - 1] == '9';
        digits[i - 1] = carry ? '0' : static_cast<char>(digits[i - 1] + 1);
    }
    if (carry) {
        digits = "1" + std::string(static_cast<std::size_t>(n - 1), '0');
        ++exponent;
    }
    return {digits, exponent};
}

void check_exponent_form(const std::string& text, Real6 value, int n) {
    // A sign position, the digits, a point unless there is one digit alone, E±dd.
    require(text.size() == static_cast<std::size_t>(n) + (n > 1 ? 6 : 5), "the length of the exponent form");
    const bool negative = real_internal::is_negative(real_internal::word_of(value));
    require(text[0] == (negative ? '-' : ' '), "the sign position shows the value's sign");
    const rounded_digits r = rounded(value, n);
    std::string digits = text.substr(1, 1);
    if (n > 1) {
        require(text[2] == '.', "a point follows the first digit");
        digits += text.substr(3, static_cast<std::size_t>(n - 1));
    }
    require(digits == r.digits, "the digits are the value's digit string rounded half up");
    const std::string exponent = text.substr(text.size() - 4);
    require(exponent[0] == 'E' && (exponent[1] == '+' || exponent[1] == '-'), "E and the exponent's sign");
    require(is_digit(static_cast<std::uint8_t>(exponent[2])) && is_digit(static_cast<std::uint8_t>(exponent[3])),
            "two exponent digits");
    const int k = (exponent[2] - '0') * 10 + (exponent[3] - '0');
    require((exponent[1] == '-' ? -k : k) == r.exponent, "the exponent of the rounded digit string");
    require(r.exponent >= -39 && r.exponent <= 38, "the exponent lies between -39 and 38");
}

void check_fixed_form(const std::string& text, Real6 value, int decimals) {
    const bool negative = real_internal::is_negative(real_internal::word_of(value));
    std::size_t at = 0;
    if (negative) require(text[at++] == '-', "a negative value begins with a minus");
    const std::size_t integer_start = at;
    while (at < text.size() && is_digit(static_cast<std::uint8_t>(text[at]))) ++at;
    require(at > integer_start, "at least one integer digit");
    require(at - integer_start == 1 || text[integer_start] != '0', "no leading zero");
    if (decimals == 0) {
        require(at == text.size(), "no point without decimals");
        return;
    }
    require(at < text.size() && text[at] == '.', "a point before the decimals");
    require(text.size() - at - 1 == static_cast<std::size_t>(decimals), "as many decimals as asked for");
    for (++at; at < text.size(); ++at) require(is_digit(static_cast<std::uint8_t>(text[at])), "decimals are digits");
}

std::int16_t int16_at(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t input[10] = {};
    for (std::size_t i = 0; i < size && i < sizeof input; ++i) input[i] = data[i];
    const Real6 value = real_from_bytes({input[0], input[1], input[2], input[3], input[4], input[5]});
    const std::int16_t width = int16_at(input + 6);
    const std::int16_t decimals = int16_at(input + 8);

    // The precision write_real asks for, and the same number taken as a precision itself.
    // The field's arithmetic is 16-bit, as in every item write: 6 − width wraps.
    const std::int16_t six_less = low16(6 - width);
    const int field_precision = decimals >= 0 ? decimals : (six_less > -2 ? -2 : six_less);
    for (int precision : {field_precision, static_cast<int>(decimals)}) {
        std::uint8_t characters[real_text_capacity];
        const std::uint8_t length = real_to_text(value, static_cast<std::int16_t>(precision), characters);
        require(length >= 1 && length <= longest_text, "1 to 52 characters");
        const std::string text(reinterpret_cast<const char*>(characters), length);
        const int clamped = precision > 11 ? 11 : precision < -11 ? -11 : precision;
        if (clamped < 0) {
            check_exponent_form(text, value, -clamped);
        } else {
            check_fixed_form(text, value, clamped);
        }
        if (clamped == -11) {
            const text_conversion back = text_to_real(characters, length);
            require(!back.failed && back.left_over == 0, "eleven significant digits read back");
        }
    }

    std::uint8_t characters[real_text_capacity];
    const std::uint8_t length = real_to_text(value, static_cast<std::int16_t>(field_precision), characters);
    test_support::fake_output out(false);
    write_real(out.stream, value, width, decimals);
    require(io_result == error_code::none, "write_real never fails on a working stream");
    test_support::fake_output::hand_over(out.stream);
    const std::int16_t fill = low16(width - length);
    require(out.received == std::string(fill > 0 ? static_cast<std::size_t>(fill) : 0, ' ') +
                                std::string(reinterpret_cast<const char*>(characters), length),
            "write_real right-aligns the text in the field and never cuts it");
    for (std::size_t handed : out.handovers) require(handed <= stream_buffer_size, "hand-overs of at most 128 bytes");
    return 0;
}
