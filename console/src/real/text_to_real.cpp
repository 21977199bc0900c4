// text_to_real: characters to a Real6, in four steps: the sign, the mantissa (its digits
// enter one at a time, v × 10 + digit, rounded at every step; where those steps are
// exact, up to eight at once), the exponent in the integer syntax, and the one scaling of
// v by 10^(exponent − fraction digits), in two scalings for the powers below 10^-36. Each
// token is read once, from left to right, with one digit loop.
#include <bit>
#include <cstdint>
#include <cstring>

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

// For each byte, the states below which v × 10 + the byte's digit stays within the exact
// stretch (below 2^40), and 0 for a byte that is no digit: one comparison per digit tells
// a step that is exact from a byte that ends the digits or a step that needs rounding.
inline constexpr auto exact_step_bound = [] {
    struct table {
        std::uint64_t of[256];
    } t{};
    for (int digit = 0; digit <= 9; ++digit) {
        t.of['0' + digit] = (exact_integer_limit - 1 - static_cast<std::uint64_t>(digit)) / 10 + 1;
    }
    return t;
}();

// The digits so far, in one integer, the state: below exact_integer_limit their value,
// exact; from the first digit that would leave that stretch on, the word of the rounded
// value with rounded_mark set, which keeps the state above every bound of an exact step.
inline constexpr std::uint64_t rounded_mark = sign_mask;
// The state once a digit's step overflows: the token is no real.
inline constexpr std::uint64_t overflowed = ~std::uint64_t{0};

// The state after one more digit for a state whose next step leaves the exact stretch or
// is rounded: v × 10 + digit, with times_ten and the core addition. Rare, so out of line,
// where it takes no registers from the digit loop.
[[gnu::noinline, gnu::cold]] std::uint64_t rounded_step(std::uint64_t state, std::uint64_t digit) {
    const real_word v = state < exact_integer_limit ? word_of_integer(state) : state & ~rounded_mark;
    const word_result tenfold = times_ten_word(v);
    const word_result sum = add_words(tenfold.word, word_of_integer(digit));
    if (tenfold.error != error_code::none || sum.error != error_code::none) return overflowed;
    return sum.word | rounded_mark;
}

// Eight bytes from p on as one word, the first in the lowest byte on every host.
inline std::uint64_t eight_bytes(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = (word & 0x00FF00FF00FF00FF) << 8 | (word >> 8 & 0x00FF00FF00FF00FF);
        word = (word & 0x0000FFFF0000FFFF) << 16 | (word >> 16 & 0x0000FFFF0000FFFF);
        word = word << 32 | word >> 32;
    }
    return word;
}

// The digits that lead eight bytes: how many (0 to 8) and their value.
struct leading_digits {
    int count;
    std::uint64_t value;
};

inline leading_digits leading_digits_of(std::uint64_t bytes) {
    // Each digit byte becomes its value; a byte is no digit where the high half of it is
    // not zero then, or where adding 6 carries into it. A carry out of a byte can only
    // mark the bytes after it, and only a byte that is no digit carries: the lowest byte
    // marked is the first that is no digit.
    const std::uint64_t x = bytes ^ 0x3030303030303030;
    const std::uint64_t marked = (x | (x + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0;
    const int count = marked == 0 ? 8 : std::countr_zero(marked) / 8;
    if (count == 0) return {0, 0};
    // The digits to the top bytes, the first the most significant, zeros below them; then
    // neighbours joined in pairs, pairs in fours, fours in the eight: each product adds a
    // lane times its place to the lane above, and the mask keeps the sums.
    std::uint64_t d = x << (64 - 8 * count);
    d = (d * (10 << 8 | 1)) >> 8 & 0x00FF00FF00FF00FF;
    d = (d * (100 << 16 | 1)) >> 16 & 0x0000FFFF0000FFFF;
    d = (d * (std::uint64_t{10000} << 32 | 1)) >> 32;
    return {count, d};
}

// For n digits taken at once: 10^n, and the bound below which a state takes any n digits
// within the exact stretch, ⌊2^40 / 10^n⌋ (a larger state takes them one at a time).
struct digits_step {
    std::uint64_t below;
    std::uint64_t power;
};

inline constexpr auto digits_steps = [] {
    struct table {
        digits_step of[9];
    } t{};
    std::uint64_t power = 1;
    for (digits_step& step : t.of) {
        step = {exact_integer_limit / power, power};
        power *= 10;
    }
    return t;
}();

// v = v × 10 + digit for each digit in turn, in the state above. It stays in a register:
// nothing takes its address.
struct digit_accumulator {
    std::uint64_t state = 0;

    // Takes the digits from p on; where they end. An overflow ends the token there: the
    // place given is the end, and the state stays overflowed, so that the token is no
    // real whatever follows.
    const std::uint8_t* take_digits(const std::uint8_t* p, const std::uint8_t* const end) {
        // The place as a negative distance from the end, counted up to zero.
        std::ptrdiff_t i = p - end;
        // Where eight bytes are left, the digits among them at once: most runs of digits
        // end there, and a state below the step's bound takes them exactly.
        if (i <= -8) {
            const leading_digits run = leading_digits_of(eight_bytes(p));
            const digits_step step = digits_steps.of[run.count];
            if (state < step.below) {
                state = state * step.power + run.value;
                if (run.count < 8) return p + run.count;
                i += 8;
            }
        }
        const std::uint64_t* const bound_at_zero = exact_step_bound.of + '0';
        for (; i != 0; ++i) {
            // The byte less '0', -48 to 207: the digit, and the place of the byte's bound
            // from that of '0'.
            const std::ptrdiff_t digit = static_cast<std::ptrdiff_t>(end[i]) - '0';
            if (state < bound_at_zero[digit]) [[likely]] {
                state = state * 10 + static_cast<std::uint64_t>(digit);
                continue;
            }
            if (static_cast<std::uint64_t>(digit) > 9) break;
            state = rounded_step(state, static_cast<std::uint64_t>(digit));
            if (state == overflowed) return end;
        }
        return end + i;
    }

    bool exact() const { return state < exact_integer_limit; }
    bool overflow() const { return state == overflowed; }

    // The value unpacked, as the scaling takes it.
    chain_value value() const {
        return exact() ? value_of_integer(state) : value_of_word(state & ~rounded_mark);
    }
};

// v × 10^m for m outside first_scaling to largest_scaling: below, in two scalings; above,
// the overflow of scale_pow10. Rare, so out of line.
[[gnu::noinline, gnu::cold]] word_result scaled_rarely(chain_value v, int m) {
    if (m > largest_scaling) return scale_pow10(v, m);
    const word_result first = scale_pow10(v, first_scaling);
    if (first.error != error_code::none) return first;
    return scale_pow10(value_of_word(first.word), m - first_scaling);
}

// v × 10^m: one scaling within first_scaling to largest_scaling, tested in one comparison.
word_result scaled(chain_value v, int m) {
    if (static_cast<unsigned>(m - first_scaling) > static_cast<unsigned>(largest_scaling - first_scaling)) [[unlikely]]
        return scaled_rarely(v, m);
    return scale_pow10(v, m);
}

}  // namespace

}  // namespace real_internal

// An optional '+', '-' or ' ' (a plus); digits with an optional point and fraction
// digits, or a point and optional fraction digits; an optional 'E' or 'e' and an
// exponent in the integer syntax, as integer_from_text reads it, within ±63.
text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count) {
    using namespace real_internal;
    constexpr text_conversion failure{Real6{}, true, 0};
    if (count == 0) return failure;
    const std::uint8_t* const end = characters + count;
    const std::uint8_t* p = characters;
    const bool negative = *p == '-';
    if (negative || *p == '+' || *p == ' ') ++p;
    digit_accumulator v;
    const std::uint8_t* const integer_digits = p;
    p = v.take_digits(p, end);
    int fraction_digits = 0;
    if (p != end && *p == '.') {
        const std::uint8_t* const point = ++p;
        p = v.take_digits(p, end);
        fraction_digits = static_cast<int>(p - point);
    } else if (p == integer_digits) {
        return failure;
    }
    // The power of ten the digits are scaled by, and the bytes behind the token's syntax.
    int m = -fraction_digits;
    std::uint8_t left_over = static_cast<std::uint8_t>(end - p);
    if (left_over != 0 && (*p == 'E' || *p == 'e')) {
        const integer_conversion x = integer_from_text(p + 1, static_cast<std::uint8_t>(left_over - 1));
        if (x.failed || x.value < -largest_exponent || x.value > largest_exponent) return failure;
        m += x.value;
        left_over = x.left_over;
    }
    // The state leaves the exact stretch rarely, and overflows more rarely still.
    if (!v.exact() && v.overflow()) [[unlikely]] return failure;
    const word_result magnitude = scaled(v.value(), m);
    if (magnitude.error != error_code::none) return failure;
    // The magnitude's sign bit is clear; a zero stays positive.
    const real_word sign = negative && !is_zero(magnitude.word) ? negative_sign : positive_sign;
    return {real_of_word(magnitude.word | sign), false, left_over};
}

}  // namespace console
