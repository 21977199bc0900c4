/*
 * Computes Real6 results in exact integer arithmetic, giving the tests an answer to hold the
 * library against. exact_value unpacks a Real6 into sign, magnitude and scale; exact_sum,
 * exact_product and exact_compare work on that form without dropping a bit, and nearest rounds it
 * back. The two ratio functions divide 128-bit integers instead, because a quotient often has no
 * finite binary form. These rounding routes all end in finish, which settles carry, underflow and
 * overflow before assemble packs the bytes. Sums and left shifts that outgrow 384 bits abort the
 * process instead of wrapping.
 */
#include "exact.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace real_test {

using console::Real6;
using console::real_bytes;
using console::real_from_bytes;
using console::real_to_bytes;

wide wide::shifted_left(int places) const {
    if (places < 0) return shifted_right(-places);
    // Checked before moving anything: a set bit pushed past limb 5 would silently change the
    // value.
    if (bit_length() + places > 64 * limb_count) std::abort();
    wide out;
    const int words = places / 64, bits = places % 64;
    for (int i = limb_count - 1; i >= words; --i) {
        std::uint64_t v = limbs_[i - words] << bits;
        // With bits at 0 the neighbour contributes nothing, and a shift by 64 would be undefined.
        if (bits != 0 && i - words - 1 >= 0) v |= limbs_[i - words - 1] >> (64 - bits);
        out.limbs_[i] = v;
    }
    return out;
}

// Bits moved below bit 0 are dropped without an abort, which nearest and exact_integer use to
// truncate. From 384 places on the loop never runs and the result is zero.
wide wide::shifted_right(int places) const {
    if (places < 0) return shifted_left(-places);
    wide out;
    const int words = places / 64, bits = places % 64;
    for (int i = 0; i + words < limb_count; ++i) {
        std::uint64_t v = limbs_[i + words] >> bits;
        if (bits != 0 && i + words + 1 < limb_count) v |= limbs_[i + words + 1] << (64 - bits);
        out.limbs_[i] = v;
    }
    return out;
}

int wide::bit_length() const {
    for (int i = limb_count - 1; i >= 0; --i) {
        if (limbs_[i] != 0) return 64 * i + static_cast<int>(std::bit_width(limbs_[i]));
    }
    return 0;
}

wide operator+(const wide& a, const wide& b) {
    wide out;
    unsigned carry = 0;
    for (int i = 0; i < wide::limb_count; ++i) {
        // Widening the first operand keeps the carry in bit 64 of the sum; it is 0 or 1.
        const uint128 sum = uint128{a.limbs_[i]} + b.limbs_[i] + carry;
        out.limbs_[i] = static_cast<std::uint64_t>(sum);
        carry = static_cast<unsigned>(sum >> 64);
    }
    if (carry != 0) std::abort();
    return out;
}

wide operator-(const wide& a, const wide& b) {
    if (a < b) std::abort();
    wide out;
    std::uint64_t borrow = 0;
    for (int i = 0; i < wide::limb_count; ++i) {
        const std::uint64_t d = a.limbs_[i] - b.limbs_[i] - borrow;
        // Equal limbs still borrow when a borrow comes in: 5 - 5 - 1 wraps to 2^64 - 1 and takes
        // one from the next limb. As a is at least b, nothing is left over after the top limb.
        borrow = (a.limbs_[i] < b.limbs_[i] || (a.limbs_[i] == b.limbs_[i] && borrow != 0)) ? 1 : 0;
        out.limbs_[i] = d;
    }
    return out;
}

std::strong_ordering operator<=>(const wide& a, const wide& b) {
    for (int i = wide::limb_count - 1; i >= 0; --i) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

namespace {

constexpr std::uint64_t two_39 = std::uint64_t{1} << 39;
constexpr std::uint64_t two_40 = std::uint64_t{1} << 40;

// The 39 bits below the implied leading one, gathered from byte 5 down to byte 1; the mask keeps
// the sign out.
std::uint64_t stored_fraction(Real6 x) {
    const real_bytes b = real_to_bytes(x);
    std::uint64_t f = b[5] & 0x7Fu;
    for (std::size_t i = 4; i >= 1; --i) f = f << 8 | b[i];
    return f;
}

// Takes a significand from 2^39 up to but not including 2^40. Removing the leading one then leaves
// bit 7 of byte 5 free for the sign.
Real6 assemble(bool negative, int exponent, std::uint64_t significand) {
    real_bytes r{};
    r[0] = static_cast<std::uint8_t>(exponent);
    std::uint64_t f = significand - two_39;
    for (std::size_t i = 1; i <= 5; ++i, f >>= 8) r[i] = static_cast<std::uint8_t>(f);
    if (negative) r[5] = static_cast<std::uint8_t>(r[5] | 0x80);
    return real_from_bytes(r);
}

// significand: the value rounded to 41 bits' worth of integer, 2^39 to 2^40 inclusive;
// exponent: the one that belongs to the unrounded value.
rounded finish(bool negative, std::uint64_t significand, int exponent, underflow_check check) {
    const int unrounded_exponent = exponent;
    // Rounding up from all ones carries out of 40 bits; 2^40 at one exponent equals 2^39 at the
    // next.
    if (significand == two_40) {
        significand = two_39;
        ++exponent;
    }
    // The two checks differ only for an unrounded exponent of 0 whose rounding carries: judged
    // before it is zero, judged after it is the smallest value, exponent 1.
    const int judged = check == underflow_check::before_rounding ? unrounded_exponent : exponent;
    if (judged <= 0) return {Real6{}, false};
    // Overflow looks at the exponent after the carry under both checks, so 255 with a carry
    // overflows.
    if (exponent >= 256) return {Real6{}, true};
    return {assemble(negative, exponent, significand), false};
}

// numerator / denominator with a 40-bit result, rounded by its remainder.
std::uint64_t rounded_quotient(uint128 numerator, uint128 denominator) {
    const uint128 q = numerator / denominator, r = numerator % denominator;
    // Comparing twice the remainder with the denominator avoids halving an odd number. For 7 / 2,
    // q is 3 and r is 1, and 2 >= 2 rounds the half up to 4.
    return static_cast<std::uint64_t>(q + (2 * r >= denominator ? 1 : 0));
}

}  // namespace

exact exact_value(Real6 x) {
    const real_bytes b = real_to_bytes(x);
    // An exponent byte of 0 means zero whatever the other five bytes hold.
    if (b[0] == 0) return {};
    // 168 is 129 + 39: the bytes 81 00 00 00 00 00 give 2^39 × 2^(129 - 168) = 1.
    return {(b[5] & 0x80) != 0, wide(stored_fraction(x) + two_39), b[0] - 168};
}

exact exact_sum(const exact& a, const exact& b) {
    if (a.magnitude.is_zero()) return b;
    if (b.magnitude.is_zero()) return a;
    // Aligning to the lower scale makes both shifts go left, so no bit is lost. Exponents 1 and
    // 255 need 40 + 254 bits, well inside 384.
    const int low = std::min(a.scale, b.scale);
    const wide ma = a.magnitude.shifted_left(a.scale - low), mb = b.magnitude.shifted_left(b.scale - low);
    if (a.negative == b.negative) return {a.negative, ma + mb, low};
    // Returns the non-negative zero that exact_compare relies on when it decides by sign first.
    if (ma == mb) return {};
    return ma > mb ? exact{a.negative, ma - mb, low} : exact{b.negative, mb - ma, low};
}

exact exact_product(const exact& a, const exact& b) {
    if (a.magnitude.is_zero() || b.magnitude.is_zero()) return {};
    // Only the low words are multiplied, so a longer magnitude would lose its upper part; two
    // 64-bit factors fit uint128.
    if (a.magnitude.bit_length() > 64 || b.magnitude.bit_length() > 64) std::abort();
    return {a.negative != b.negative, wide(uint128{a.magnitude.low_word()} * b.magnitude.low_word()),
            a.scale + b.scale};
}

std::strong_ordering exact_compare(const exact& a, const exact& b) {
    if (a.negative != b.negative) return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const int low = std::min(a.scale, b.scale);
    const auto order = a.magnitude.shifted_left(a.scale - low) <=> b.magnitude.shifted_left(b.scale - low);
    // Among negative values the larger magnitude is the smaller number; 0 <=> order swaps less and
    // greater.
    return a.negative ? 0 <=> order : order;
}

rounded nearest(const exact& v, underflow_check check) {
    const int length = v.magnitude.bit_length();
    if (length == 0) return {Real6{}, false};
    // Negative for short magnitudes, and shifted_right then shifts left. The integer 1 has length
    // 1 and drop -39, giving significand 2^39 and exponent -39 + 0 + 168 = 129.
    const int drop = length - 40;
    std::uint64_t significand = v.magnitude.shifted_right(drop).low_word();
    if (drop > 0) {
        const wide kept = v.magnitude.shifted_right(drop).shifted_left(drop);
        const wide half = wide(1).shifted_left(drop - 1);
        // An exact half rounds up in magnitude. The increment may reach 2^40, which finish
        // accepts.
        if (v.magnitude - kept >= half) ++significand;
    }
    // The value is significand × 2^(drop + scale) = significand × 2^(e − 168).
    return finish(v.negative, significand, drop + v.scale + 168, check);
}

rounded nearest_quotient(Real6 x, Real6 y) {
    const exact a = exact_value(x), b = exact_value(y);
    if (b.magnitude.is_zero()) std::abort();
    if (a.magnitude.is_zero()) return {Real6{}, false};
    const uint128 mx = a.magnitude.low_word(), my = b.magnitude.low_word();
    // x / y = (mx × 2^places / my) × 2^(scale_x − scale_y − places); pick the places that
    // give a 40-bit integer part.
    for (int places = 38; places <= 41; ++places) {
        // Both significands lie in [2^39, 2^40), so their ratio is between 1/2 and 2: 39 places
        // fit when mx >= my, otherwise 40. For 1 / 1 the exponent is 0 - 39 + 168 = 129.
        const uint128 q = (mx << places) / my;
        if (q >= two_39 && q < two_40) {
            return finish(a.negative != b.negative, rounded_quotient(mx << places, my),
                          a.scale - b.scale - places + 168, underflow_check::after_rounding);
        }
    }
    std::abort();
}

Real6 nearest_ratio(std::int64_t numerator, std::int64_t denominator) {
    if (numerator == 0) return Real6{};
    const bool negative = (numerator < 0) != (denominator < 0);
    // Negating as unsigned also gives the right magnitude, 2^63, for the lowest int64_t.
    const uint128 n = numerator < 0 ? 0 - static_cast<std::uint64_t>(numerator) : static_cast<std::uint64_t>(numerator);
    const uint128 d = denominator < 0 ? 0 - static_cast<std::uint64_t>(denominator) : static_cast<std::uint64_t>(denominator);
    for (int places = 0; places <= 63; ++places) {
        // Scaling only goes up, so ratios from 2^-24 to below 2^40 find a place and other non-zero
        // ones abort. For 1 / 3 that is 41 places, hence exponent 127.
        const uint128 q = (n << places) / d;
        if (q >= two_39 && q < two_40) {
            return finish(negative, rounded_quotient(n << places, d), 168 - places, underflow_check::after_rounding)
                .value;
        }
    }
    std::abort();
}

std::optional<std::int32_t> exact_integer(Real6 x, bool round_half_away) {
    const exact v = exact_value(x);
    if (v.magnitude.is_zero()) return 0;
    // A negative scale shifts right and cuts the fraction off the magnitude, which truncates
    // toward zero for either sign.
    wide whole = v.magnitude.shifted_left(v.scale);
    if (v.scale < 0 && round_half_away) {
        const wide fraction = v.magnitude - whole.shifted_left(-v.scale);
        // For 2.5 the scale is -38, whole is 2 and the fraction 2^37 equals the half, so the
        // result is 3.
        if (fraction >= wide(1).shifted_left(-v.scale - 1)) whole = whole + wide(1);
    }
    // Must come before low_word, which would hide any higher bits.
    if (whole.bit_length() > 32) return std::nullopt;
    const std::int64_t value = v.negative ? -static_cast<std::int64_t>(whole.low_word())
                                          : static_cast<std::int64_t>(whole.low_word());
    // Runs after rounding, so 2147483647.5 rounded up is refused, while -2^31 still fits.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

Real6 next_away_from_zero(Real6 x) {
    const real_bytes b = real_to_bytes(x);
    const bool negative = (b[5] & 0x80) != 0;
    const std::uint64_t significand = stored_fraction(x) + two_39 + 1;
    // Past the last significand the next value opens the next exponent: 80 FF FF FF FF 7F is
    // followed by 81 00 00 00 00 00.
    if (significand == two_40) return assemble(negative, b[0] + 1, two_39);
    return assemble(negative, b[0], significand);
}

Real6 bytes(std::string_view hex) {
    real_bytes r{};
    int digits = 0;
    for (char c : hex) {
        if (c == ' ') continue;
        const int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (v < 0 || v > 15 || digits >= 12) std::abort();
        const auto at = static_cast<std::size_t>(digits / 2);
        // The first digit of a pair is pushed into the high half by the second.
        r[at] = static_cast<std::uint8_t>(r[at] << 4 | v);
        ++digits;
    }
    if (digits != 12) std::abort();
    return real_from_bytes(r);
}

std::string hex_digits(Real6 x) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t byte : real_to_bytes(x)) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace real_test
