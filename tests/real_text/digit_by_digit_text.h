// real_to_text as the library formed it before it took its 12 digits as one integer:
// the digits read off one at a time from the scaled value, the rounding carried through
// them character by character, every character put through a bounds test. The reference
// the one-integer form is checked against.
#pragma once

#include <cstdint>
#include <string>

#include "real/real_pow10.h"
#include "real/real_word.h"

namespace real_text_test {

// Scales the magnitude by a power of ten into [1, 10), cuts twelve digits from it and keeps k as
// the decimal exponent of the first. A negative precision selects the exponent form with that many
// significant digits, any other the fixed form with that many decimals. Rounding can shorten
// length and raise k, so it comes before either form is written.
inline std::string digit_by_digit_text(console::Real6 value, std::int16_t precision) {
    using namespace console::real_internal;
    std::uint8_t d[13] = {};
    int k = 0;
    const real_word word = word_of(value);
    if (is_zero(word)) {
        for (int i = 0; i < 12; ++i) d[i] = '0';
    } else {
        // 77/256 approximates log10(2), so k may come out one too high: 8 gives (4 * 77 + 5) >> 8
        // = 1, is scaled to 0.8, and the times-ten step restores 8 with k = 0.
        k = ((exponent_of(word) - (exponent_bias - 1)) * 77 + 5) >> 8;
        if (k == -39) k = -38;
        real_word v = scale_pow10_word(word & ~sign_mask, -k).word;
        if (exponent_of(v) < exponent_bias) {
            v = times_ten_word(v).word;
            --k;
        }
        constexpr std::uint64_t unit = std::uint64_t{1} << 44;
        std::uint64_t fixed = working_of(v) >> (132 - exponent_of(v));
        for (int i = 0; i < 12; ++i) {
            d[i] = static_cast<std::uint8_t>('0' + (fixed >> 44));
            fixed = (fixed & (unit - 1)) * 10;
        }
    }
    int length = 12;
    const auto at = [&](int position) {
        return position >= 0 && position < length ? static_cast<char>(d[position]) : '0';
    };
    const int s = precision < -11 ? -11 : precision > 11 ? 11 : precision;
    const bool negative = is_negative(word);
    int keep = s < 0 ? -s : s + k + 1;
    if (keep < 0) {
        length = 0;
    } else {
        // The twelfth digit only decides the rounding; at most eleven are kept.
        if (keep >= 12) keep = 11;
        const bool up = d[keep] >= '5';
        length = keep;
        if (up) {
            // Trailing nines are dropped, not rewritten: at() reads '0' past length.
            int position = keep - 1;
            while (position >= 0 && d[position] == '9') length = position--;
            if (position >= 0) {
                ++d[position];
            } else {
                // Reached by all nines or by keep = 0: 0.07 to one decimal turns from k = -2 into
                // digit 1 with k = -1, written 0.1.
                d[0] = '1';
                length = 1;
                ++k;
            }
        }
    }
    std::string text;
    if (s < 0) {
        text += negative ? '-' : ' ';
        text += at(0);
        if (-s > 1) {
            text += '.';
            for (int i = 1; i < -s; ++i) text += at(i);
        }
        text += 'E';
        text += k >= 0 ? '+' : '-';
        const int magnitude = k < 0 ? -k : k;
        text += static_cast<char>('0' + magnitude / 10);
        text += static_cast<char>('0' + magnitude % 10);
    } else {
        if (negative) text += '-';
        if (k < 0) {
            text += '0';
        } else {
            for (int i = 0; i <= k; ++i) text += at(i);
        }
        if (s > 0) {
            text += '.';
            // For 0.05, k = -2, so j = 1 asks for position -1 and gets the leading zero.
            for (int j = 1; j <= s; ++j) text += at(k + j);
        }
    }
    return text;
}

}  // namespace real_text_test
