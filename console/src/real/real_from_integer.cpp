// real_from_integer: exact, since 32 bits fit the 40-bit significand.
#include <bit>

#include "real/real_pack.h"

namespace console {

Real6 real_from_integer(std::int32_t n) {
    if (n == 0) return real_internal::zero;
    // Unsigned negation gives 2^31 for -2^31 without overflow.
    const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    const int bits = static_cast<int>(std::bit_width(magnitude));
    return real_internal::pack(n < 0, 128 + bits, std::uint64_t{magnitude} << (40 - bits));
}

}  // namespace console
