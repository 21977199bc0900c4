// text_to_real: characters to a Real6. The digits enter one at a time (v × 10 + digit,
// rounded at every step) and the value is scaled once by 10^(exponent − fraction digits).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/integer_text.h"
#include "console/real_text.h"
#include "real/real_add.h"
#include "real/real_pow10.h"

namespace console {

namespace {

using namespace real_internal;

constexpr bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// An integer below 2^40 as the word of the Real6 equal to it.
constexpr real_word small_integer_word(std::uint64_t n) {
    if (n == 0) return 0;
    const int bits = static_cast<int>(std::bit_width(n));
    return word_of_working({128 + bits, n << (48 - bits)});
}

// v × 10 + digit for a v of at least 2^40 / 10 (never zero, as times_ten_word needs),
// with times_ten and the core addition. Out of the digit loop: most tokens never get
// here.
[[gnu::noinline]] word_result tenfold_plus(real_word v, std::uint8_t digit) {
    const word_result tenfold = times_ten_word(v);
    const word_result sum = add_words(tenfold.word, small_integer_word(digit));
    return {sum.word, tenfold.error != error_code::none ? tenfold.error : sum.error};
}

// v = v × 10 + digit for each digit in turn. While the digits so far form an integer
// below 2^40 every such step is exact, so that stretch is done in a plain integer; the
// first digit that would leave it continues with tenfold_plus. The state stays in
// registers: nothing takes its address.
struct digit_accumulator {
    std::uint64_t exact = 0;  // the value while it is below 2^40
    real_word rounded = 0;    // the value as a Real6 word from then on
    bool rounding = false;
    bool overflow = false;

    void add(std::uint8_t digit) {
        constexpr std::uint64_t exact_limit = std::uint64_t{1} << 40;
        if (!rounding && exact * 10 + digit < exact_limit) [[likely]] {
            exact = exact * 10 + digit;
            return;
        }
        if (!rounding) {
            rounded = small_integer_word(exact);
            rounding = true;
        }
        const word_result next = tenfold_plus(rounded, digit);
        overflow = next.error != error_code::none;
        rounded = next.word;
    }

    real_word result() const { return rounding ? rounded : small_integer_word(exact); }
};

}  // namespace

text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count) {
    const text_conversion failure{Real6{}, true, 0};
    std::uint8_t i = 0;
    auto digits_from = [&](digit_accumulator& v) {
        const std::uint8_t first = i;
        // The exact stretch first, with nothing else to test per digit.
        constexpr std::uint64_t exact_limit = std::uint64_t{1} << 40;
        if (!v.rounding) {
            for (; i < count; ++i) {
                const unsigned digit = characters[i] - unsigned{'0'};
                if (digit > 9) return i - first;
                const std::uint64_t next = v.exact * 10 + digit;
                if (next >= exact_limit) break;
                v.exact = next;
            }
        }
        for (; i < count && is_digit(characters[i]) && !v.overflow; ++i) {
            v.add(static_cast<std::uint8_t>(characters[i] - '0'));
        }
        return i - first;
    };

    if (count == 0) return failure;
    bool negative = false;
    if (characters[0] == '+' || characters[0] == '-' || characters[0] == ' ') {
        negative = characters[0] == '-';
        ++i;
    }
    digit_accumulator v;
    int fraction_digits = 0;
    if (digits_from(v) > 0) {
        if (i < count && characters[i] == '.') {
            ++i;
            fraction_digits = digits_from(v);
        }
    } else {
        if (i == count || characters[i] != '.') return failure;
        ++i;
        fraction_digits = digits_from(v);
    }
    if (v.overflow) return failure;

    int exponent = 0;
    if (i < count && (characters[i] == 'E' || characters[i] == 'e')) {
        ++i;
        const integer_conversion x = integer_from_text(characters + i, static_cast<std::uint8_t>(count - i));
        if (x.failed || x.value < -63 || x.value > 63) return failure;
        exponent = x.value;
        i = static_cast<std::uint8_t>(count - x.left_over);
    }

    // m = x − f: a power below -36 takes two scalings, the first by 10^-36, so a token
    // reaches down to -74.
    int m = exponent - fraction_digits;
    word_result scaled{v.result(), error_code::none};
    if (m < -36) {
        scaled = scale_pow10_word(scaled.word, -36);
        m += 36;
    }
    if (scaled.error == error_code::none) scaled = scale_pow10_word(scaled.word, m);
    if (scaled.error != error_code::none) return failure;
    const bool sign = negative && !is_zero(scaled.word);  // a zero stays positive
    return {real_of_word(with_sign(scaled.word, sign)), false, static_cast<std::uint8_t>(count - i)};
}

}  // namespace console
