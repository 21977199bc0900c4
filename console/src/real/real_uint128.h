// The 128-bit unsigned integer of the real leaf: a pair of 64-bit words with the few
// operations the leaf needs (the full product of two words, division by one word, shifts,
// addition, comparison). ISO C++ has no 128-bit integer, and 32-bit targets (armhf, i686)
// have none at all, so the leaf never names a compiler's own type: it uses this one.
//
// Two forms with one interface and one meaning, bit for bit:
// - uint128_words::uint128 computes on 32-bit digits and compiles everywhere; division is
//   long division with two 32-bit quotient digits (Knuth's algorithm D on a normalised
//   divisor), never a loop over bits.
// - uint128_native::uint128 wraps the compiler's unsigned __int128 where it has one
//   (__SIZEOF_INT128__), which every 64-bit target here does.
// real_internal::uint128 is the native form where there is one, else the words form (and
// in WebAssembly, below); the tests compile both and compare them with each other and with
// the compiler's type.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace console::real_internal {

namespace uint128_words {

class uint128 {
public:
    constexpr uint128() = default;
    constexpr uint128(std::uint64_t low) : low_{low} {}  // NOLINT: widening, as for the built-in integers
    constexpr uint128(std::uint64_t high, std::uint64_t low) : high_{high}, low_{low} {}

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    friend constexpr uint128 operator+(uint128 a, uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low};
    }
    friend constexpr uint128 operator-(uint128 a, uint128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_};
    }
    friend constexpr uint128 operator|(uint128 a, uint128 b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr uint128 operator&(uint128 a, uint128 b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    // 0 ≤ places < 128, as for the built-in shifts.
    friend constexpr uint128 operator<<(uint128 a, int places) {
        if (places >= 64) return {a.low_ << (places - 64), 0};
        if (places == 0) return a;
        return {a.high_ << places | a.low_ >> (64 - places), a.low_ << places};
    }
    friend constexpr uint128 operator>>(uint128 a, int places) {
        if (places >= 64) return {0, a.high_ >> (places - 64)};
        if (places == 0) return a;
        return {a.high_ >> places, a.low_ >> places | a.high_ << (64 - places)};
    }
    friend constexpr bool operator==(uint128 a, uint128 b) = default;
    friend constexpr std::strong_ordering operator<=>(uint128 a, uint128 b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

// The product of two 32-bit digits, all 64 bits: one multiplication on a 32-bit
// processor. GCC folds a digit taken from a 64-bit word back into that word (the digit's
// conversion becomes a mask), and then multiplies 64 by 64 bits, three multiplications
// and their sums; its association barrier, where it has one, keeps the digit a digit.
constexpr std::uint64_t digit_product(std::uint32_t a, std::uint32_t b) {
#if defined(__has_builtin)
#if __has_builtin(__builtin_assoc_barrier)
    a = __builtin_assoc_barrier(a);
    b = __builtin_assoc_barrier(b);
#endif
#endif
    return std::uint64_t{a} * b;
}

// a × b, all 128 bits, from four products of 32-bit digits: each middle sum stays below
// 2^64, as (2^32 − 1)² + 2^32 − 1 does.
constexpr uint128 wide_product(std::uint64_t a, std::uint64_t b) {
    const auto a0 = static_cast<std::uint32_t>(a), a1 = static_cast<std::uint32_t>(a >> 32);
    const auto b0 = static_cast<std::uint32_t>(b), b1 = static_cast<std::uint32_t>(b >> 32);
    const std::uint64_t p00 = digit_product(a0, b0);
    const std::uint64_t middle = digit_product(a1, b0) + (p00 >> 32);
    const std::uint64_t middle2 = digit_product(a0, b1) + static_cast<std::uint32_t>(middle);
    return {digit_product(a1, b1) + (middle >> 32) + (middle2 >> 32), middle2 << 32 | static_cast<std::uint32_t>(p00)};
}

struct narrow_division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// n / d for a quotient known to fit 64 bits (n.high() < d, so d is not zero): the
// divisor normalised to its top bit, then two quotient digits of 32 bits, each estimated
// from the leading digits and corrected at most twice (Knuth, TAOCP 4.3.1, algorithm D,
// in the two-digit form of Hacker's Delight's divlu).
constexpr narrow_division narrow_divmod(uint128 n, std::uint64_t d) {
    constexpr std::uint64_t base = std::uint64_t{1} << 32, digit = base - 1;
    const int shift = std::countl_zero(d);
    d <<= shift;
    const std::uint64_t d1 = d >> 32, d0 = d & digit;
    const uint128 normalised = n << shift;
    const std::uint64_t top = normalised.high(), n1 = normalised.low() >> 32, n0 = normalised.low() & digit;

    std::uint64_t q1 = top / d1, rest = top - q1 * d1;
    while (q1 >= base || q1 * d0 > (rest << 32 | n1)) {
        --q1;
        rest += d1;
        if (rest >= base) break;
    }
    const std::uint64_t middle = (top << 32 | n1) - q1 * d;
    std::uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= base || q0 * d0 > (rest << 32 | n0)) {
        --q0;
        rest += d1;
        if (rest >= base) break;
    }
    return {q1 << 32 | q0, ((middle << 32 | n0) - q0 * d) >> shift};
}

}  // namespace uint128_words

#if defined(__SIZEOF_INT128__)
namespace uint128_native {

__extension__ typedef unsigned __int128 native_uint128;

class uint128 {
public:
    constexpr uint128() = default;
    constexpr uint128(std::uint64_t low) : value_{low} {}  // NOLINT: widening, as for the built-in integers
    constexpr uint128(std::uint64_t high, std::uint64_t low) : value_{native_uint128{high} << 64 | low} {}
    static constexpr uint128 of(native_uint128 v) {
        uint128 r;
        r.value_ = v;
        return r;
    }

    constexpr native_uint128 native() const { return value_; }
    constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(value_ >> 64); }
    constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(value_); }

    friend constexpr uint128 operator+(uint128 a, uint128 b) { return of(a.value_ + b.value_); }
    friend constexpr uint128 operator-(uint128 a, uint128 b) { return of(a.value_ - b.value_); }
    friend constexpr uint128 operator|(uint128 a, uint128 b) { return of(a.value_ | b.value_); }
    friend constexpr uint128 operator&(uint128 a, uint128 b) { return of(a.value_ & b.value_); }
    friend constexpr uint128 operator<<(uint128 a, int places) { return of(a.value_ << places); }
    friend constexpr uint128 operator>>(uint128 a, int places) { return of(a.value_ >> places); }
    friend constexpr bool operator==(uint128 a, uint128 b) = default;
    friend constexpr std::strong_ordering operator<=>(uint128 a, uint128 b) { return a.value_ <=> b.value_; }

private:
    native_uint128 value_ = 0;
};

constexpr uint128 wide_product(std::uint64_t a, std::uint64_t b) { return uint128::of(native_uint128{a} * b); }

using uint128_words::narrow_division;

// The compiler's own division; the leaf divides at run time only in its two-step form
// (real_div.h), so this serves the tables formed at compile time.
constexpr narrow_division narrow_divmod(uint128 n, std::uint64_t d) {
    return {static_cast<std::uint64_t>(n.native() / d), static_cast<std::uint64_t>(n.native() % d)};
}

}  // namespace uint128_native
#endif

// The leaf's form: the compiler's type where its product is the processor's own
// instruction. WebAssembly has no 64 × 64 → 128-bit multiply, and the compiler's type
// calls a routine for it there (__multi3), which made a multiplication 6.4 ns against
// 4.7 ns by the four products of 32-bit digits.
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
using uint128_native::narrow_divmod;
using uint128_native::uint128;
using uint128_native::wide_product;
#else
using uint128_words::narrow_divmod;
using uint128_words::uint128;
using uint128_words::wide_product;
#endif
using uint128_words::narrow_division;

// What both forms share, on either form.
template <class Wide>
struct wide_division {
    Wide quotient;
    std::uint64_t remainder;
};

// n / d for any n and a non-zero d: the high word's own division, then the narrow one.
template <class Wide>
constexpr wide_division<Wide> divmod(Wide n, std::uint64_t d) {
    const std::uint64_t high = n.high() / d;
    const auto low = narrow_divmod(Wide{n.high() % d, n.low()}, d);
    return {Wide{high, low.quotient}, low.remainder};
}

// The number of bits up to the leading 1, 0 for zero.
template <class Wide>
constexpr int bit_width(Wide n) {
    return n.high() != 0 ? 128 - std::countl_zero(n.high()) : static_cast<int>(std::bit_width(n.low()));
}

}  // namespace console::real_internal
