// text_to_real: characters to a Real6, in four steps: the sign, the mantissa (its digits
// enter one at a time, v × 10 + digit, rounded at every step), the exponent, and the one
// scaling of v by 10^(exponent − fraction digits).
#include <cstdint>

#include "console/integer_text.h"
#include "console/real_text.h"
#include "real/real_add.h"
#include "real/real_pow10.h"

namespace console {

namespace real_internal {

namespace {

// The exponent of a token in the integer syntax lies within ±63.
inline constexpr int largest_exponent = 63;
// A power of ten below this takes two scalings, the first by 10^(first_scaling), so that
// a token reaches down to 10^-74 (10^-38 is the table's reach).
inline constexpr int first_scaling = -36;

// A token and the place reached in it.
struct token_reader {
    const std::uint8_t* next;
    const std::uint8_t* end;

    bool at(std::uint8_t c) const { return next != end && *next == c; }
    std::uint8_t left_over() const { return static_cast<std::uint8_t>(end - next); }
};

// Each byte's value as a digit, or exact_integer_limit for a byte that is no digit: added
// to v × 10, it takes a sum past the exact stretch for both reasons at once, so that one
// comparison per digit serves both.
inline constexpr auto digit_values = [] {
    struct table {
        std::uint64_t of[256];
    } t{};
    for (std::uint64_t& value : t.of) value = exact_integer_limit;
    for (int digit = 0; digit <= 9; ++digit) t.of['0' + digit] = static_cast<std::uint64_t>(digit);
    return t;
}();

// Where the digits beyond the exact stretch end, and the value they leave.
struct rounded_digits {
    const std::uint8_t* next;
    real_word value;
    bool overflow;
};

// v = v × 10 + digit for the digits from p on, with times_ten and the core addition,
// for a v of at least 2^40 / 10. Out of the digit loop, so that the loop keeps no more
// than its own few values across the call: most tokens never get here.
[[gnu::noinline]] rounded_digits take_rounded_digits(const std::uint8_t* p, const std::uint8_t* end, real_word v) {
    for (; p != end && digit_values.of[*p] <= 9; ++p) {
        const word_result tenfold = times_ten_word(v);
        const word_result sum = add_words(tenfold.word, word_of_integer(digit_values.of[*p]));
        if (tenfold.error != error_code::none || sum.error != error_code::none) return {p, sum.word, true};
        v = sum.word;
    }
    return {p, v, false};
}

// v = v × 10 + digit for each digit in turn. While the digits so far form an integer
// below 2^40 every such step is exact, so that stretch is done in a plain integer; from
// the first digit that would leave it on, exact holds exact_integer_limit, which no
// digit brings back below it, and the value is the word `rounded`. The state stays in
// registers: nothing takes its address.
struct digit_accumulator {
    std::uint64_t exact = 0;
    real_word rounded = 0;
    bool overflow = false;

    // Takes the digits from the reader's place on; whether there were any.
    bool take_digits(token_reader& token) {
        const std::uint8_t* const first = token.next;
        const std::uint8_t* p = first;
        for (; p != token.end; ++p) {
            const std::uint64_t digit = digit_values.of[*p];
            const std::uint64_t next = exact * 10 + digit;
            if (next >= exact_integer_limit) [[unlikely]] {
                if (digit <= 9) p = take_rounded(p, token.end);
                break;
            }
            exact = next;
        }
        token.next = p;
        return p != first;
    }

    // The digits from the first that leaves the exact stretch on; from there, the value
    // is `rounded` and exact stays at exact_integer_limit.
    const std::uint8_t* take_rounded(const std::uint8_t* p, const std::uint8_t* end) {
        const rounded_digits r = take_rounded_digits(p, end, value());
        exact = exact_integer_limit;
        rounded = r.value;
        overflow = r.overflow;
        return r.next;
    }

    real_word value() const { return exact < exact_integer_limit ? word_of_integer(exact) : rounded; }
};

// An optional '+', '-' or ' ' (a plus); whether it was '-'.
bool take_sign(token_reader& token) {
    const std::uint8_t c = *token.next;
    if (c != '+' && c != '-' && c != ' ') return false;
    ++token.next;
    return c == '-';
}

// Digits with an optional point and fraction digits, or a point and optional fraction
// digits, into v; the number of fraction digits, or -1 for no mantissa (or overflow).
int take_mantissa(token_reader& token, digit_accumulator& v) {
    const bool integer_digits = v.take_digits(token);
    if (v.overflow) return -1;
    if (!token.at('.')) return integer_digits ? 0 : -1;
    const std::uint8_t* const point = ++token.next;
    v.take_digits(token);
    return v.overflow ? -1 : static_cast<int>(token.next - point);
}

struct exponent_part {
    int value;
    bool failed;
};

// An optional 'E' or 'e' and an exponent in the integer syntax, within ±63.
exponent_part take_exponent(token_reader& token) {
    if (!token.at('E') && !token.at('e')) return {0, false};
    ++token.next;
    const integer_conversion x = integer_from_text(token.next, token.left_over());
    if (x.failed || x.value < -largest_exponent || x.value > largest_exponent) return {0, true};
    token.next = token.end - x.left_over;
    return {x.value, false};
}

// v × 10^m, in two scalings for m below first_scaling.
word_result scaled(real_word v, int m) {
    if (m < first_scaling) {
        const word_result first = scale_pow10_word(v, first_scaling);
        if (first.error != error_code::none) return first;
        v = first.word;
        m -= first_scaling;
    }
    return scale_pow10_word(v, m);
}

}  // namespace

}  // namespace real_internal

text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count) {
    using namespace real_internal;
    constexpr text_conversion failure{Real6{}, true, 0};
    if (count == 0) return failure;
    token_reader token{characters, characters + count};
    const bool negative = take_sign(token);
    digit_accumulator v;
    const int fraction_digits = take_mantissa(token, v);
    if (fraction_digits < 0) return failure;
    const exponent_part exponent = take_exponent(token);
    if (exponent.failed) return failure;
    const word_result magnitude = scaled(v.value(), exponent.value - fraction_digits);
    if (magnitude.error != error_code::none) return failure;
    const bool sign = negative && !is_zero(magnitude.word);  // a zero stays positive
    return {real_of_word(with_sign(magnitude.word, sign)), false, token.left_over()};
}

}  // namespace console
