// text_to_real: characters to a Real6, in four steps: the sign, the mantissa (its digits
// enter one at a time, v × 10 + digit, rounded at every step), the exponent, and the one
// scaling of v by 10^(exponent − fraction digits).
//
// The steps are written once and run in two readings. The common reading takes the
// tokens people type: digits that stay an integer below 2^40, where every step is exact,
// an exponent of one or two decimal digits, one scaling. It calls nothing on its way, so
// that its values stay in registers; only where it stops short does it call the full
// reading, handing it the whole token. The full reading takes every token:
// the digits beyond the exact stretch, the whole integer syntax of the exponent, the
// powers below 10^-36 in two scalings. Both readings give the same bits wherever both
// apply: the common one leaves out what the token does not need.
#include <cstdint>

#include "console/integer_text.h"
#include "console/real_text.h"
#include "real/real_add.h"
#include "real/real_pow10.h"

namespace console {

namespace real_internal {

namespace {

enum class reading { common, full };

// Why a reading stopped before the value: the token is no real, or it is one for the full
// reading (the common reading only).
enum class stop : std::uint8_t { none, failed, handed_over };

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

bool is_digit(std::uint8_t byte) { return digit_values.of[byte] <= 9; }

// The same for a digit 1, 2 or 3 places before the last of four: its value times 10, 100
// or 1000, and exact_integer_limit for a byte that is no digit (four of them still sum
// far below 2^64).
inline constexpr auto place_values = [] {
    struct table {
        std::uint64_t of[3][256];
    } t{};
    std::uint64_t place = 1;
    for (auto& values : t.of) {
        place *= 10;
        for (int byte = 0; byte < 256; ++byte) {
            const std::uint64_t digit = digit_values.of[byte];
            values[byte] = digit <= 9 ? digit * place : exact_integer_limit;
        }
    }
    return t;
}();

// Where the digits beyond the exact stretch end, and the value they leave.
struct rounded_digits {
    const std::uint8_t* next;
    real_word value;
    bool overflow;
};

// v = v × 10 + digit for the digits from p on, with times_ten and the core addition,
// for a v of at least 2^40 / 10.
rounded_digits take_rounded_digits(const std::uint8_t* p, const std::uint8_t* end, real_word v) {
    for (; p != end && is_digit(*p); ++p) {
        const word_result tenfold = times_ten_word(v);
        const word_result sum = add_words(tenfold.word, word_of_integer(digit_values.of[*p]));
        if (tenfold.error != error_code::none || sum.error != error_code::none) return {p, sum.word, true};
        v = sum.word;
    }
    return {p, v, false};
}

// v = v × 10 + digit for each digit in turn. While the digits so far form an integer
// below 2^40 every such step is exact, so that stretch is done in a plain integer. From
// the first digit that would leave it on, the common reading hands the token over; in
// the full reading exact holds exact_integer_limit, which no digit brings back below it,
// and the value is the word `rounded`. The state stays in registers: nothing takes its
// address.
template <reading R>
struct digit_accumulator {
    std::uint64_t exact = 0;
    real_word rounded = 0;
    stop stopped = stop::none;

    // Four digits a step while four bytes are left: the four bytes' values at their places
    // summed apart from v, then one multiplication takes them into v, so that v's chain of
    // dependent steps is a quarter as long. A byte that is no digit takes the sum past the
    // exact stretch as in the single steps, which then sort out which of the four ends
    // the stretch and why.
    void take_fours(token_reader& token) {
        const std::uint8_t* p = token.next;
        for (; token.end - p >= 4; p += 4) {
            const std::uint64_t four = place_values.of[2][p[0]] + place_values.of[1][p[1]] + place_values.of[0][p[2]] +
                                       digit_values.of[p[3]];
            const std::uint64_t next = exact * 10000 + four;
            if (next >= exact_integer_limit) break;
            exact = next;
        }
        token.next = p;
    }

    // Takes the digits from the reader's place on; whether there were any.
    bool take_digits(token_reader& token) {
        const std::uint8_t* const first = token.next;
        const std::uint8_t* const end = token.end;
        // The place as a negative distance from the end, counted up to zero.
        std::ptrdiff_t i = first - end;
        for (; i != 0; ++i) {
            const std::uint64_t digit = digit_values.of[end[i]];
            const std::uint64_t next = exact * 10 + digit;
            if (next >= exact_integer_limit) [[unlikely]] {
                if (digit <= 9) i = take_rounded(end + i, end) - end;
                break;
            }
            exact = next;
        }
        token.next = end + i;
        return token.next != first;
    }

    // The digits from the first that leaves the exact stretch on; from there, the value
    // is `rounded` and exact stays at exact_integer_limit.
    const std::uint8_t* take_rounded(const std::uint8_t* p, const std::uint8_t* end) {
        if constexpr (R == reading::common) {
            stopped = stop::handed_over;
            return p;
        } else {
            const rounded_digits r = take_rounded_digits(p, end, word_of_value(value()));
            exact = exact_integer_limit;
            rounded = r.value;
            if (r.overflow) stopped = stop::failed;
            return r.next;
        }
    }

    // The value unpacked, as the scaling takes it.
    chain_value value() const {
        if constexpr (R == reading::common) return value_of_integer(exact);
        return exact < exact_integer_limit ? value_of_integer(exact) : value_of_word(rounded);
    }
};

// An optional '+', '-' or ' ' (a plus); whether it was '-'.
bool take_sign(token_reader& token) {
    const std::uint8_t c = *token.next;
    if (c != '+' && c != '-' && c != ' ') return false;
    ++token.next;
    return c == '-';
}

struct mantissa_part {
    int fraction_digits;
    stop stopped;
};

// Digits with an optional point and fraction digits, or a point and optional fraction
// digits, into v, and the number of fraction digits.
template <reading R>
mantissa_part take_mantissa(token_reader& token, digit_accumulator<R>& v) {
    const bool integer_digits = v.take_digits(token);
    if (v.stopped != stop::none) return {0, v.stopped};
    if (!token.at('.')) return {0, integer_digits ? stop::none : stop::failed};
    const std::uint8_t* const point = ++token.next;
    // Only the fraction takes four digits a step: its digits run on to the token's end or
    // its exponent, while the point mostly stands within four bytes of the integer digits,
    // and a step that ends short costs more than the digits it would have taken.
    v.take_fours(token);
    v.take_digits(token);
    return {static_cast<int>(token.next - point), v.stopped};
}

struct exponent_part {
    int value;
    stop stopped;
};

// The exponent in the integer syntax, as integer_from_text reads it, within ±63.
exponent_part integer_exponent(token_reader& token) {
    const integer_conversion x = integer_from_text(token.next, token.left_over());
    if (x.failed || x.value < -largest_exponent || x.value > largest_exponent) return {0, stop::failed};
    token.next = token.end - x.left_over;
    return {x.value, stop::none};
}

// The exponent in its common form, an optional sign and one or two decimal digits, read
// in place; integer_from_text reads it the same. Any other form is for the full reading.
exponent_part short_exponent(token_reader& token) {
    constexpr exponent_part hand_over{0, stop::handed_over};
    const std::uint8_t* p = token.next;
    const bool negative = p != token.end && *p == '-';
    if (p != token.end && (*p == '+' || negative)) ++p;
    if (p == token.end || !is_digit(*p)) return hand_over;
    int value = *p++ - '0';
    if (p != token.end && is_digit(*p)) value = value * 10 + (*p++ - '0');
    if (p != token.end && is_digit(*p)) return hand_over;
    if (value > largest_exponent) return {0, stop::failed};
    token.next = p;
    return {negative ? -value : value, stop::none};
}

// An optional 'E' or 'e' and an exponent.
template <reading R>
exponent_part take_exponent(token_reader& token) {
    if (!token.at('E') && !token.at('e')) return {0, stop::none};
    ++token.next;
    if constexpr (R == reading::common) return short_exponent(token);
    return integer_exponent(token);
}

// v × 10^m, in two scalings for m below first_scaling (the full reading's alone).
[[gnu::always_inline]] inline word_result scaled(chain_value v, int m) {
    if (m < first_scaling) {
        const word_result first = scale_pow10(v, first_scaling);
        if (first.error != error_code::none) return first;
        v = value_of_word(first.word);
        m -= first_scaling;
    }
    return scale_pow10(v, m);
}

text_conversion read_in_full(const std::uint8_t* characters, std::uint8_t count);

template <reading R>
[[gnu::always_inline]] inline text_conversion read_token(const std::uint8_t* characters, std::uint8_t count) {
    constexpr text_conversion failure{Real6{}, true, 0};
    // What a reading that stopped gives: the failure, or the full reading's conversion.
    const auto stopped = [&](stop why) {
        if constexpr (R == reading::common) {
            if (why == stop::handed_over) return read_in_full(characters, count);
        }
        return failure;
    };
    if (count == 0) return failure;
    token_reader token{characters, characters + count};
    const bool negative = take_sign(token);
    digit_accumulator<R> v;
    const mantissa_part mantissa = take_mantissa(token, v);
    if (mantissa.stopped != stop::none) return stopped(mantissa.stopped);
    const exponent_part exponent = take_exponent<R>(token);
    if (exponent.stopped != stop::none) return stopped(exponent.stopped);
    const int m = exponent.value - mantissa.fraction_digits;
    if (R == reading::common && m < first_scaling) return stopped(stop::handed_over);
    const word_result magnitude = scaled(v.value(), m);
    if (magnitude.error != error_code::none) return failure;
    // The magnitude's sign bit is clear; a zero stays positive.
    const real_word sign = negative && !is_zero(magnitude.word) ? negative_sign : positive_sign;
    return {real_of_word(magnitude.word | sign), false, token.left_over()};
}

// Every token, out of line: the common reading hands its rare tokens over to it.
[[gnu::noinline]] text_conversion read_in_full(const std::uint8_t* characters, std::uint8_t count) {
    return read_token<reading::full>(characters, count);
}

}  // namespace

}  // namespace real_internal

text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count) {
    using namespace real_internal;
    return read_token<reading::common>(characters, count);
}

}  // namespace console
