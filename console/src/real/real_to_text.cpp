// real_to_text: a value as characters, in the exponent form (precision < 0: -precision
// significant digits) or the fixed form (precision ≥ 0: that many decimals), rounded
// half up on its 12-digit string.
#include <cstring>

#include "console/real_text.h"
#include "real/real_digits.h"

namespace console {

namespace real_internal {

namespace {

// 10^n for n = 0 to 12.
inline constexpr std::uint64_t powers_of_ten[13] = {
    1,           10,           100,           1'000,           10'000,           100'000, 1'000'000,
    10'000'000,  100'000'000,  1'000'000'000, 10'000'000'000, 100'000'000'000, 1'000'000'000'000,
};

// The digit string cut to its first `keep` digits (0 to 11) and rounded half up on the
// digit behind them, the rest zeros, still 12 digits: a carry out of the first digit
// leaves 1 and zeros, one exponent up.
decimal_digits rounded_to(decimal_digits d, int keep) {
    const std::uint64_t unit = powers_of_ten[real_digit_count - keep];
    std::uint64_t digits = (d.digits + unit / 2) / unit * unit;
    if (digits == powers_of_ten[real_digit_count]) {
        digits = powers_of_ten[real_digit_count - 1];
        ++d.exponent;
    }
    return {digits, d.exponent};
}

// The exponent form: the sign or a blank, the first digit, the point and the next
// significant − 1 digits (the point only for more than one), E, the exponent's sign and
// two digits. The 12 digits go in whole one place on, the first moved back before the
// point; the letter and the exponent then overwrite what is not shown.
std::uint8_t exponent_form(std::uint8_t* text, decimal_digits d, int significant, bool negative) {
    text[0] = negative ? '-' : ' ';
    put_twelve_digits(text + 2, d.digits);
    text[1] = text[2];
    text[2] = '.';
    const int n = significant > 1 ? 2 + significant : 2;
    text[n] = 'E';
    text[n + 1] = d.exponent >= 0 ? '+' : '-';
    put_pair(text + n + 2, static_cast<std::uint64_t>(d.exponent < 0 ? -d.exponent : d.exponent));
    return static_cast<std::uint8_t>(n + 4);
}

// The fixed form: the sign if negative, the integer digits (0 for a value below 1), the
// point and the decimals unless there are none. The digits stand among zeros, at place
// `before` of a row that reaches from the first decimal of the smallest value (10^-39)
// to the last integer digit of the largest (10^38), so that each part is copied whole
// from its place in the row.
std::uint8_t fixed_form(std::uint8_t* text, decimal_digits d, int decimals, bool negative) {
    constexpr int before = 40;
    std::uint8_t row[before + 64];
    std::memset(row, '0', sizeof row);
    put_twelve_digits(row + before, d.digits);
    const int exponent = d.exponent;
    int n = 0;
    if (negative) text[n++] = '-';
    // The integer digits: positions 0 to exponent, at most 39 of them.
    const int integer_digits = exponent < 0 ? 1 : exponent + 1;
    std::memcpy(text + n, exponent < 0 ? row : row + before, 39);
    n += integer_digits;
    if (decimals == 0) return static_cast<std::uint8_t>(n);
    text[n] = '.';
    // Decimal place j holds position exponent + j, before the first for a value below 0.1.
    std::memcpy(text + n + 1, row + before + exponent + 1, 11);
    return static_cast<std::uint8_t>(n + 1 + decimals);
}

}  // namespace

}  // namespace real_internal

std::uint8_t real_to_text(Real6 value, std::int16_t precision, std::uint8_t (&text)[real_text_capacity]) {
    using namespace real_internal;
    const int s = precision < -11 ? -11 : precision > 11 ? 11 : precision;
    // The sign is the value's own, not that of the rounded digits: -0.004 to two
    // decimals is -0.00.
    const bool negative = is_negative(word_of(value));
    decimal_digits d = leading_digits(value);
    const int keep = s < 0 ? -s : s + d.exponent + 1;
    // Where nothing reaches the last decimal place, every digit is a zero: no rounding.
    d = keep < 0 ? decimal_digits{0, d.exponent} : rounded_to(d, keep >= real_digit_count ? real_digit_count - 1 : keep);
    if (s < 0) return exponent_form(text, d, -s, negative);
    return fixed_form(text, d, s, negative);
}

}  // namespace console
