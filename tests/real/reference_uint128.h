// The tests' 128-bit unsigned integer where the compiler has none (32-bit targets): every
// operator of the built-in type that the exact reference uses, written plainly and apart
// from the library's own (the product by 32-bit columns, the division one bit at a time),
// so that the reference stays independent of what it checks.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace real_test {

// Keeps an unsigned 128-bit value as two 64-bit halves and works modulo 2^128, so carries and
// borrows past the top half are dropped. Sums, differences and shifts move bits between the halves
// directly, while products go through four 32-bit digits. Division and remainder both run the
// bitwise loop in divide, which itself relies on the shifts, the comparison and the subtraction
// here. Plain integers convert implicitly, so mixed expressions such as a value plus 1 reach the
// same operators.
class reference_uint128 {
public:
    constexpr reference_uint128() = default;
    template <std::integral T>
    constexpr reference_uint128(T v)  // NOLINT: as the built-in type converts
        : low_{static_cast<std::uint64_t>(v)} {
        // Sign extension: -1 fills both halves with ones and so becomes 2^128 - 1, while an
        // unsigned source leaves the high half zero.
        if constexpr (std::is_signed_v<T>) high_ = v < 0 ? ~std::uint64_t{0} : 0;
    }

    template <std::integral T>
    constexpr explicit operator T() const {
        // The high half is dropped, so a caller wanting it shifts right by 64 first.
        return static_cast<T>(low_);
    }

    friend constexpr reference_uint128 operator+(reference_uint128 a, reference_uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        // The low sum wrapped exactly when it is below an operand: 2^64 - 1 plus 2 gives 1, and
        // the lost 2^64 becomes a carry of 1.
        return of(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr reference_uint128 operator-(reference_uint128 a, reference_uint128 b) {
        return of(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr reference_uint128 operator*(reference_uint128 a, reference_uint128 b) {
        // Column by column on 32-bit digits, the digits above the 128th bit dropped.
        std::uint32_t x[4], y[4], z[4] = {};
        a.digits(x);
        b.digits(y);
        for (int i = 0; i < 4; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; i + j < 4; ++j) {
                // This cannot overflow: (2^32 - 1)^2 + 2(2^32 - 1) is exactly 2^64 - 1.
                const std::uint64_t t = std::uint64_t{x[i]} * y[j] + z[i + j] + carry;
                z[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
        }
        return of(std::uint64_t{z[3]} << 32 | z[2], std::uint64_t{z[1]} << 32 | z[0]);
    }
    friend constexpr reference_uint128 operator/(reference_uint128 a, reference_uint128 b);
    friend constexpr reference_uint128 operator%(reference_uint128 a, reference_uint128 b);
    friend constexpr reference_uint128 operator|(reference_uint128 a, reference_uint128 b) {
        return of(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr reference_uint128 operator<<(reference_uint128 a, int places) {
        // Without this return, the last line would shift a 64-bit half by 64, which is undefined.
        // The count must lie in 0 to 127.
        if (places == 0) return a;
        if (places >= 64) return of(a.low_ << (places - 64), 0);
        return of(a.high_ << places | a.low_ >> (64 - places), a.low_ << places);
    }
    friend constexpr reference_uint128 operator>>(reference_uint128 a, int places) {
        if (places == 0) return a;
        if (places >= 64) return of(0, a.high_ >> (places - 64));
        return of(a.high_ >> places, a.low_ >> places | a.high_ << (64 - places));
    }
    constexpr reference_uint128& operator*=(reference_uint128 b) { return *this = *this * b; }
    constexpr reference_uint128& operator++() { return *this = *this + 1; }
    friend constexpr bool operator==(reference_uint128 a, reference_uint128 b) = default;
    friend constexpr std::strong_ordering operator<=>(reference_uint128 a, reference_uint128 b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

private:
    static constexpr reference_uint128 of(std::uint64_t high, std::uint64_t low) {
        reference_uint128 r;
        r.high_ = high;
        r.low_ = low;
        return r;
    }
    constexpr void digits(std::uint32_t (&d)[4]) const {
        d[0] = static_cast<std::uint32_t>(low_);
        d[1] = static_cast<std::uint32_t>(low_ >> 32);
        d[2] = static_cast<std::uint32_t>(high_);
        d[3] = static_cast<std::uint32_t>(high_ >> 32);
    }
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

struct reference_division {
    reference_uint128 quotient, remainder;
};

// Restoring division, from the top bit down.
constexpr reference_division divide(reference_uint128 a, reference_uint128 b) {
    reference_division d;
    for (int bit = 127; bit >= 0; --bit) {
        // Brings down the next bit of a. The remainder never exceeds the bits of a taken so far,
        // at most 127 before this shift, so no bit is lost. For 7 / 2 the last three steps leave
        // remainders 1, 1, 1 and quotient bits 0, 1, 1.
        d.remainder = d.remainder << 1 | (static_cast<std::uint64_t>(a >> bit) & 1);
        d.quotient = d.quotient << 1;
        // A zero b passes this test at every bit, giving a quotient of all ones and a as the
        // remainder.
        if (d.remainder >= b) {
            d.remainder = d.remainder - b;
            d.quotient = d.quotient | 1;
        }
    }
    return d;
}

constexpr reference_uint128 operator/(reference_uint128 a, reference_uint128 b) { return divide(a, b).quotient; }
constexpr reference_uint128 operator%(reference_uint128 a, reference_uint128 b) { return divide(a, b).remainder; }

}  // namespace real_test
