// text_to_real: characters to a Real6, in four steps: the sign, the mantissa (its digits
// enter one at a time, v × 10 + digit, rounded at every step), the exponent in the
// integer syntax, and the one scaling of v by 10^(exponent − fraction digits), in two
// scalings for the powers below 10^-36. Each token is read once, from left to right.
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

// v × 10 + digit for a v beyond the exact stretch, with times_ten and the core addition:
// rare, so out of line, where it takes no registers from the digit loop.
[[gnu::noinline, gnu::cold]] word_result rounded_step(real_word v, std::uint64_t digit) {
    const word_result tenfold = times_ten_word(v);
    const word_result sum = add_words(tenfold.word, word_of_integer(digit));
    return {sum.word, tenfold.error != error_code::none ? tenfold.error : sum.error};
}

// v = v × 10 + digit for each digit in turn. While the digits so far form an integer
// below 2^40 every such step is exact, so that stretch is done in a plain integer; from
// the first digit that would leave it on, exact holds exact_integer_limit, which no digit
// brings back below it, and the value is the word `rounded`. The state stays in
// registers: nothing takes its address.
struct digit_accumulator {
    std::uint64_t exact = 0;
    real_word rounded = 0;
    bool overflow = false;

    // Takes the digits from the reader's place on; whether there were any. Past an
    // overflow it stops, and the token is no real.
    bool take_digits(token_reader& token) {
        const std::uint8_t* const first = token.next;
        const std::uint8_t* const end = token.end;
        // The place as a negative distance from the end, counted up to zero.
        std::ptrdiff_t i = first - end;
        for (; i != 0; ++i) {
            const std::uint64_t digit = digit_values.of[end[i]];
            const std::uint64_t next = exact * 10 + digit;
            if (next < exact_integer_limit) [[likely]] {
                exact = next;
                continue;
            }
            if (digit > 9) break;
            const word_result r = rounded_step(exact < exact_integer_limit ? word_of_integer(exact) : rounded, digit);
            exact = exact_integer_limit;
            rounded = r.word;
            if (r.error != error_code::none) {
                overflow = true;
                break;
            }
        }
        token.next = end + i;
        return token.next != first;
    }

    // The value unpacked, as the scaling takes it.
    chain_value value() const { return exact < exact_integer_limit ? value_of_integer(exact) : value_of_word(rounded); }
};

// An optional '+', '-' or ' ' (a plus); whether it was '-'.
bool take_sign(token_reader& token) {
    const std::uint8_t c = *token.next;
    if (c != '+' && c != '-' && c != ' ') return false;
    ++token.next;
    return c == '-';
}

// Digits with an optional point and fraction digits, or a point and optional fraction
// digits, into v; the number of fraction digits, or -1 where there is no mantissa or
// its digits overflow.
int take_mantissa(token_reader& token, digit_accumulator& v) {
    const bool integer_digits = v.take_digits(token);
    if (v.overflow) return -1;
    if (!token.at('.')) return integer_digits ? 0 : -1;
    const std::uint8_t* const point = ++token.next;
    v.take_digits(token);
    if (v.overflow) return -1;
    return static_cast<int>(token.next - point);
}

struct exponent_part {
    int value;
    bool failed;
};

// An optional 'E' or 'e' and an exponent in the integer syntax, as integer_from_text
// reads it, within ±63.
exponent_part take_exponent(token_reader& token) {
    if (!token.at('E') && !token.at('e')) return {0, false};
    ++token.next;
    const integer_conversion x = integer_from_text(token.next, token.left_over());
    if (x.failed || x.value < -largest_exponent || x.value > largest_exponent) return {0, true};
    token.next = token.end - x.left_over;
    return {x.value, false};
}

// v × 10^m, in two scalings for m below first_scaling.
word_result scaled(chain_value v, int m) {
    if (m < first_scaling) {
        const word_result first = scale_pow10(v, first_scaling);
        if (first.error != error_code::none) return first;
        v = value_of_word(first.word);
        m -= first_scaling;
    }
    return scale_pow10(v, m);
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
    // The magnitude's sign bit is clear; a zero stays positive.
    const real_word sign = negative && !is_zero(magnitude.word) ? negative_sign : positive_sign;
    return {real_of_word(magnitude.word | sign), false, token.left_over()};
}

}  // namespace console
