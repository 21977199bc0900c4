// real_from_integer: exact, since 32 bits fit the 40-bit significand.
#include "real/real_word.h"

namespace console {

Real6 real_from_integer(std::int32_t n) {
    using namespace real_internal;
    // Zero apart first, as a branch on the argument itself: tested after the negation, it
    // put a second taken branch on the path of every positive argument.
    if (n == 0) return Real6{};
    // Unsigned negation gives 2^31 for -2^31 without overflow.
    const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    const real_word word = word_of_integer(magnitude);
    return real_of_word(n < 0 ? negated(word) : word);
}

}  // namespace console
