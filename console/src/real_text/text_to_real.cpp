// text_to_real: characters to a Real6. The digits enter one at a time (v × 10 + digit,
// rounded at every step) and the value is scaled once by 10^(exponent − fraction digits).
#include "console/number_input.h"
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console {

namespace {

constexpr bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// v = v × 10 + digit for each digit in turn. While the digits so far form an integer
// below 2^40 every such step is exact, so that stretch is done in a plain integer; the
// first digit that would leave it continues with times_ten and the core addition.
struct digit_accumulator {
    std::uint64_t exact = 0;
    bool rounding = false;
    Real6 value{};
    bool overflow = false;

    void add(std::uint8_t digit) {
        constexpr std::uint64_t exact_limit = std::uint64_t{1} << 40;
        if (!rounding) {
            if (exact * 10 + digit < exact_limit) {
                exact = exact * 10 + digit;
                return;
            }
            value = detail::real_from_small_integer(exact);
            rounding = true;
        }
        real_flagged tenfold = times_ten(value);
        real_flagged sum = real_add_core(tenfold.value, detail::real_from_small_integer(digit));
        overflow = overflow || tenfold.overflow || sum.overflow;
        value = sum.value;
    }

    Real6 result() const { return rounding ? value : detail::real_from_small_integer(exact); }
};

}  // namespace

text_conversion text_to_real(const std::uint8_t* characters, std::uint8_t count) {
    constexpr text_conversion failure{Real6{}, true, 0};
    std::uint8_t i = 0;
    auto digits_from = [&](digit_accumulator& v) {
        int digits = 0;
        for (; i < count && is_digit(characters[i]) && !v.overflow; ++i, ++digits) {
            v.add(static_cast<std::uint8_t>(characters[i] - '0'));
        }
        return digits;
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
        integer_conversion x = integer_from_text(characters + i, static_cast<std::uint8_t>(count - i));
        if (x.failed || x.value < -63 || x.value > 63) return failure;
        exponent = x.value;
        i = static_cast<std::uint8_t>(count - x.left_over);
    }

    // From -63 − 64 to 63: the power may need two scalings, the first by 10^-36.
    int m = exponent - fraction_digits;
    real_flagged scaled{v.result(), false};
    if (m < -36) {
        scaled = scale_pow10(scaled.value, -36);
        m += 36;
    }
    if (!scaled.overflow) scaled = scale_pow10(scaled.value, static_cast<std::int16_t>(m));
    if (scaled.overflow) return failure;

    Real6 value = scaled.value;
    if (negative && detail::exponent_byte(value) != 0) value.bytes[5] |= 0x80;
    return {value, false, static_cast<std::uint8_t>(count - i)};
}

}  // namespace console
