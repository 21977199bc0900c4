// ⌊√N⌋ and N − ⌊√N⌋² for N = m·2^shift, m a 40-bit significand and shift 39 or 40, in 64-bit
// arithmetic: N has 40 significant bits, so its double is exact and the floor of the
// double's root lies within one of ⌊√N⌋; N − r² is small, so the low 64 bits of N and r²
// give it exactly, and the steps correct r. The square root's tests classify operands by it.
#pragma once

#include <cmath>
#include <cstdint>

namespace real_test {

struct exact_root {
    std::uint64_t root;       // r = ⌊√N⌋
    std::uint64_t remainder;  // N − r², 0 to 2r
};

inline exact_root exact_root_of(std::uint64_t m, int shift) {
    const double root = std::sqrt(static_cast<double>(m) * std::ldexp(1.0, shift));
    auto r = static_cast<std::uint64_t>(root);
    auto rem = static_cast<std::int64_t>((m << shift) - r * r);
    while (rem < 0) rem += static_cast<std::int64_t>(2 * --r + 1);
    while (rem > static_cast<std::int64_t>(2 * r)) rem -= static_cast<std::int64_t>(2 * r++ + 1);
    return {r, static_cast<std::uint64_t>(rem)};
}

}  // namespace real_test
