// 16-bit signed arithmetic as the programs do it: sums, differences, products, negations
// and shifts wrap modulo 65536 without any test (division, which can fail, is div16 of
// checked.h). The wrap-around is computed on unsigned values, never by
// signed overflow.
#pragma once

#include <cstdint>

namespace console {

// The low 16 bits of a value, as a signed 16-bit value.
constexpr std::int16_t low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// a + b, a − b and a · b modulo 65536.
constexpr std::int16_t add16(std::int16_t a, std::int16_t b) {
    return low16(static_cast<std::int32_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b)));
}

constexpr std::int16_t sub16(std::int16_t a, std::int16_t b) {
    return low16(static_cast<std::int32_t>(static_cast<std::uint16_t>(a)) - static_cast<std::uint16_t>(b));
}

constexpr std::int16_t mul16(std::int16_t a, std::int16_t b) {
    // |a·b| ≤ 2^30 fits 32 bits, so the exact product is formed first.
    return low16(static_cast<std::int32_t>(a) * b);
}

// −a; -32768 stays -32768.
constexpr std::int16_t neg16(std::int16_t a) { return sub16(0, a); }

// |a|; -32768 has no positive counterpart and stays -32768.
constexpr std::int16_t abs16(std::int16_t a) { return a < 0 ? neg16(a) : a; }

// a shifted left by `bits`, the bits beyond 16 dropped: a · 2^bits modulo 65536. `bits`
// must be below 32; from 16 on the result is 0.
constexpr std::int16_t shl16(std::int16_t a, unsigned bits) {
    return low16(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(a)) << bits));
}

}  // namespace console
