// real_from_integer: exact, since 32 bits fit the 40-bit significand.
#include <bit>

#include "real/real_word.h"

namespace console {

Real6 real_from_integer(std::int32_t n) {
    if (n == 0) return Real6{};
    // Unsigned negation gives 2^31 for -2^31 without overflow.
    const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    const int bits = static_cast<int>(std::bit_width(magnitude));
    const std::uint64_t working = std::uint64_t{magnitude} << (48 - bits);
    const real_internal::real_word magnitude_word = real_internal::word_of_working({128 + bits, working});
    return real_internal::real_of_word(real_internal::with_sign(magnitude_word, n < 0));
}

}  // namespace console
