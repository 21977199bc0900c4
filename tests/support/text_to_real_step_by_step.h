// text_to_real carried out the long way, for checking the conversion, on the exact
// reference of the arithmetic's tests (tests/real/exact.h) instead of the library's own
// steps: every value is an exact sign × integer × 2^scale, and every rounding is the
// nearest Real6, halves away from zero, judged by the reference. Each digit is v × 10
// rounded, then + digit rounded; the exponent is read by integer_from_text; the scaling
// by 10^m takes the nearest Real6 to 10^(4⌊|m|/4⌋), multiplies it by ten once for each
// remaining power, rounding each time, and then multiplies or divides once, rounding
// (twice below 10^-36, the first time by 10^-36).
#pragma once

#include <console/integer_text.h>
#include <console/real6.h>
#include <console/real_text.h>

#include <cstdint>
#include <optional>

#include "exact.h"

namespace test_support {

namespace step_by_step_detail {

using real_test::uint128;

inline bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

inline real_test::exact exact_integer(uint128 n) { return real_test::exact{false, real_test::wide(n), 0}; }

// The nearest Real6 to an exact value; none when it lies beyond the largest.
inline std::optional<console::Real6> nearest_or_none(const real_test::exact& v, real_test::underflow_check check) {
    const real_test::rounded r = real_test::nearest(v, check);
    if (r.overflow) return std::nullopt;
    return r.value;
}

inline std::optional<console::Real6> nearest_tenfold(console::Real6 v) {
    return nearest_or_none(real_test::exact_product(real_test::exact_value(v), exact_integer(10)),
                           real_test::underflow_check::after_rounding);
}

// x × 10^m as described above; none on overflow or for m outside -38 to 38.
inline std::optional<console::Real6> scaled_by_power_of_ten(console::Real6 x, int m) {
    if (m < -38 || m > 38) return std::nullopt;
    if (m == 0) return real_test::exponent_byte(x) == 0 ? console::Real6{} : x;
    const int magnitude = m < 0 ? -m : m;
    uint128 power = 1;
    for (int i = 0; i < magnitude / 4 * 4; ++i) power *= 10;
    std::optional<console::Real6> p = nearest_or_none(exact_integer(power), real_test::underflow_check::after_rounding);
    for (int i = 0; i < magnitude % 4 && p; ++i) p = nearest_tenfold(*p);
    if (!p) return std::nullopt;
    if (real_test::exponent_byte(x) == 0) return console::Real6{};
    if (m < 0) {
        const real_test::rounded q = real_test::nearest_quotient(x, *p);
        if (q.overflow) return std::nullopt;
        return q.value;
    }
    return nearest_or_none(real_test::exact_product(real_test::exact_value(x), real_test::exact_value(*p)),
                           real_test::underflow_check::after_rounding);
}

}  // namespace step_by_step_detail

inline console::text_conversion text_to_real_step_by_step(const std::uint8_t* c, std::uint8_t count) {
    using namespace console;
    using namespace step_by_step_detail;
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
            const std::optional<Real6> tenfold = nearest_tenfold(v);
            std::optional<Real6> sum;
            if (tenfold) {
                sum = nearest_or_none(real_test::exact_sum(real_test::exact_value(*tenfold), exact_integer(static_cast<uint128>(c[i] - '0'))),
                                      real_test::underflow_check::before_rounding);
            }
            if (!sum) {
                overflow = true;
                break;
            }
            v = *sum;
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
    std::optional<Real6> scaled = v;
    if (m < -36) {
        scaled = scaled_by_power_of_ten(*scaled, -36);
        m += 36;
    }
    if (scaled) scaled = scaled_by_power_of_ten(*scaled, m);
    if (!scaled) return failure;
    Real6 value = *scaled;
    if (negative && real_test::exponent_byte(value) != 0) value = console::Real6{value.word | real_test::sign_bit};
    return {value, false, static_cast<std::uint8_t>(count - i)};
}

}  // namespace test_support
