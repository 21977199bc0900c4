// real_to_text: a value as characters, in the exponent form (precision < 0: -precision
// significant digits) or the fixed form (precision ≥ 0: that many decimals), rounded
// half up on its 12-digit string.
#include "console/real_text.h"
#include "real/real_digits.h"

namespace console {

namespace real_internal {

namespace {

// The digit string with its terminator position: positions at or behind `length`, and
// positions before the first (the zeros behind the point of a small fixed value), read
// as '0'.
struct digit_string {
    real_digits d;
    int length;

    std::uint8_t at(int position) const {
        return position >= 0 && position < length ? d.digits[position] : std::uint8_t{'0'};
    }

    // Cuts the string to `keep` digits (0 to 11), rounding half up on the digit behind
    // them. A carry past '9' shortens the string; a carry out of the first position
    // leaves the single digit 1 and raises the exponent.
    void round_to(int keep) {
        bool up = d.digits[keep] >= '5';
        length = keep;
        if (!up) return;
        int position = keep - 1;
        while (position >= 0 && d.digits[position] == '9') length = position--;
        if (position >= 0) {
            ++d.digits[position];
            return;
        }
        d.digits[0] = '1';
        length = 1;
        ++d.exponent;
    }
};

struct text_builder {
    std::uint8_t* out;
    std::uint8_t count = 0;

    void put(std::uint8_t c) { out[count++] = c; }
    void put(char c) { put(static_cast<std::uint8_t>(c)); }
};

void exponent_form(text_builder& text, const digit_string& s, int significant, bool negative) {
    text.put(negative ? '-' : ' ');
    text.put(s.at(0));
    if (significant > 1) {
        text.put('.');
        for (int i = 1; i < significant; ++i) text.put(s.at(i));
    }
    int k = s.d.exponent;
    text.put('E');
    text.put(k >= 0 ? '+' : '-');
    int magnitude = k < 0 ? -k : k;
    text.put(static_cast<std::uint8_t>('0' + magnitude / 10));
    text.put(static_cast<std::uint8_t>('0' + magnitude % 10));
}

void fixed_form(text_builder& text, const digit_string& s, int decimals, bool negative) {
    int k = s.d.exponent;
    if (negative) text.put('-');
    if (k < 0) {
        text.put('0');
    } else {
        for (int i = 0; i <= k; ++i) text.put(s.at(i));
    }
    if (decimals == 0) return;
    text.put('.');
    // Decimal place j holds position k + j: the leading zeros of a value below 0.1 are
    // the positions before the first.
    for (int j = 1; j <= decimals; ++j) text.put(s.at(k + j));
}

}  // namespace

}  // namespace real_internal

std::uint8_t real_to_text(Real6 value, std::int16_t precision, std::uint8_t (&text)[real_text_capacity]) {
    using namespace real_internal;
    int s = precision < -11 ? -11 : precision > 11 ? 11 : precision;
    // The sign is the value's own, not that of the rounded digits: -0.004 to two
    // decimals is -0.00.
    bool negative = real_internal::is_negative(real_internal::word_of(value));
    digit_string digits{real_internal::real_to_digits(value), real_digit_count};
    int keep = s < 0 ? -s : s + digits.d.exponent + 1;
    if (keep < 0) {
        digits.length = 0;  // nothing reaches the last decimal place; no rounding
    } else {
        digits.round_to(keep >= real_digit_count ? real_digit_count - 1 : keep);
    }
    text_builder builder{text};
    if (s < 0) {
        exponent_form(builder, digits, -s, negative);
    } else {
        fixed_form(builder, digits, s, negative);
    }
    return builder.count;
}

}  // namespace console
