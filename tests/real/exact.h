// An exact reference for the real arithmetic, independent of the library's code: values
// are sign × wide integer × 2^scale, and rounding to 40 bits compares the dropped part
// with one half, rather than adding a half in a 48-bit window.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/real6.h"
#include "reference_uint128.h"

namespace real_test {

// The compiler's own 128-bit integer where it has one, else the tests' plain one.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 uint128;
#else
using uint128 = reference_uint128;
#endif

// Unsigned, 384 bits: room for a 40-bit significand moved up by 255 places and more.
class wide {
public:
    wide() = default;
    explicit wide(uint128 v) : limbs_{static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(v >> 64)} {}

    wide shifted_left(int places) const;
    wide shifted_right(int places) const;
    int bit_length() const;
    bool is_zero() const { return bit_length() == 0; }
    std::uint64_t low_word() const { return limbs_[0]; }

    friend wide operator+(const wide& a, const wide& b);
    friend wide operator-(const wide& a, const wide& b);  // a ≥ b
    friend std::strong_ordering operator<=>(const wide& a, const wide& b);
    friend bool operator==(const wide& a, const wide& b) = default;

private:
    static constexpr int limb_count = 6;
    std::uint64_t limbs_[limb_count]{};
};

// (-1)^negative × magnitude × 2^scale; zero has magnitude 0 and is never negative.
struct exact {
    bool negative = false;
    wide magnitude;
    int scale = 0;
};

exact exact_value(console::Real6 x);
exact exact_sum(const exact& a, const exact& b);
exact exact_product(const exact& a, const exact& b);
std::strong_ordering exact_compare(const exact& a, const exact& b);

// Where a result counts as too small: addition renormalises before it rounds, so it
// judges the exact value's own exponent; multiplication and division judge the rounded one.
enum class underflow_check { before_rounding, after_rounding };

struct rounded {
    console::Real6 value;  // six zero bytes when it overflows
    bool overflow;
    friend bool operator==(const rounded&, const rounded&) = default;
};

// The nearest Real6 to v, halves away from zero.
rounded nearest(const exact& v, underflow_check check);
// The nearest Real6 to x / y, halves away from zero; y must not be zero.
rounded nearest_quotient(console::Real6 x, console::Real6 y);
// The nearest Real6 to numerator / denominator, for magnitudes below 2^40.
console::Real6 nearest_ratio(std::int64_t numerator, std::int64_t denominator);

// x rounded toward zero, or to nearest with halves away from zero; none outside 32 bits.
std::optional<std::int32_t> exact_integer(console::Real6 x, bool round_half_away);

// The next Real6 of larger magnitude and the same sign (x non-zero and below the largest).
console::Real6 next_away_from_zero(console::Real6 x);

// "81 00 00 00 00 00": six bytes in storage order, blanks optional.
console::Real6 bytes(std::string_view hex);
// The other way: "810000000000", upper case.
std::string hex_digits(console::Real6 x);

// The parts of a Real6 as its word holds them: the exponent byte in bits 0 to 7, the sign
// in bit 47.
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 47;
constexpr int exponent_byte(console::Real6 x) { return static_cast<int>(x.word & 0xFF); }
constexpr bool sign_of(console::Real6 x) { return (x.word & sign_bit) != 0; }
constexpr console::Real6 sign_flipped(console::Real6 x) { return {x.word ^ sign_bit}; }
constexpr console::Real6 magnitude_of(console::Real6 x) { return {x.word & ~sign_bit}; }
constexpr console::Real6 with_exponent_byte(console::Real6 x, int e) {
    return {(x.word & ~std::uint64_t{0xFF}) | static_cast<std::uint8_t>(e)};
}

}  // namespace real_test
