// times_ten: x × 10 as x × 1.25 × 8, one shift and one addition on the 48-bit working
// significand, rounded to nearest with halves up.
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console {

real_flagged times_ten(Real6 x) {
    constexpr std::uint64_t carry_out = std::uint64_t{1} << 48;
    if (detail::exponent_byte(x) == 0) return {Real6{}, false};
    int exponent = detail::exponent_byte(x);
    std::uint64_t working = detail::significand(x) << 8;
    // The guard bits are zero, so the quarter is exact, and so is the halving below:
    // the sum's low six bits are zero.
    working += working >> 2;
    if (working >= carry_out) {
        working >>= 1;
        ++exponent;
    }
    working += 128;
    if (working >= carry_out) {
        working >>= 1;
        ++exponent;
    }
    exponent += 3;
    if (exponent > 255) return {Real6{}, true};
    return {detail::make_real(false, static_cast<std::uint8_t>(exponent), working >> 8), false};
}

}  // namespace console
