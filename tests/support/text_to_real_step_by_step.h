// text_to_real carried out the long way, for checking the conversion: every digit through
// times_ten and the core addition from the first digit on (the conversion itself keeps
// the exact stretch below 2^40 in a plain integer), the exponent through
// integer_from_text, one scaling (two below 10^-36). It builds only on the layer's public
// steps, so it is a reading of the definition beside the conversion's own.
#pragma once

#include <console/integer_text.h>
#include <console/text_stream.h>
#include <console/real6.h>
#include <console/real_text.h>

#include <cstdint>

namespace test_support {

namespace step_by_step_detail {

inline bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace step_by_step_detail

inline console::text_conversion text_to_real_step_by_step(const std::uint8_t* c, std::uint8_t count) {
    using namespace console;
    using step_by_step_detail::is_digit;
    const text_conversion failure{Real6{}, true, 0};
    std::uint8_t i = 0;
    bool negative = false;
    if (c[0] == '+' || c[0] == '-' || c[0] == ' ') {
        negative = c[0] == '-';
        ++i;
    }
    Real6 v{};
    bool overflow = false;
    auto digits = [&] {
        int n = 0;
        for (; i < count && is_digit(c[i]); ++i, ++n) {
            const real_flagged tenfold = times_ten(v);
            const real_flagged sum = real_add_core(tenfold.value, real_from_integer(c[i] - '0'));
            if (tenfold.overflow || sum.overflow) overflow = true;
            v = sum.value;
            if (overflow) break;
        }
        return n;
    };
    int fraction_digits = 0;
    if (digits() > 0) {
        if (!overflow && i < count && c[i] == '.') {
            ++i;
            fraction_digits = digits();
        }
    } else {
        if (i == count || c[i] != '.') return failure;
        ++i;
        fraction_digits = digits();
    }
    if (overflow) return failure;
    int exponent = 0;
    if (i < count && (c[i] == 'E' || c[i] == 'e')) {
        ++i;
        const integer_conversion x = integer_from_text(c + i, static_cast<std::uint8_t>(count - i));
        if (x.failed || x.value < -63 || x.value > 63) return failure;
        exponent = x.value;
        i = static_cast<std::uint8_t>(count - x.left_over);
    }
    int m = exponent - fraction_digits;
    real_flagged scaled{v, false};
    if (m < -36) {
        scaled = scale_pow10(scaled.value, -36);
        m += 36;
    }
    if (!scaled.overflow) scaled = scale_pow10(scaled.value, static_cast<std::int16_t>(m));
    if (scaled.overflow) return failure;
    if (negative && scaled.value.bytes[0] != 0) scaled.value.bytes[5] |= 0x80;
    return {scaled.value, false, static_cast<std::uint8_t>(count - i)};
}

}  // namespace test_support
