// scale_pow10: x × 10^m by one table entry, at most three times_ten steps and one core
// multiplication or division.
#include "console/real_text.h"
#include "real_text/real_fields.h"

namespace console {

real_flagged scale_pow10(Real6 x, std::int16_t m) {
    if (m < -38 || m > 38) return {Real6{}, true};
    // A product with the entry 10^0 = 1 is x itself, bit for bit (a zero as six zero bytes).
    if (m == 0) return {detail::exponent_byte(x) == 0 ? Real6{} : x, false};
    int magnitude = m < 0 ? -m : m;
    Real6 power = pow10_table[magnitude / 4];
    // At most 10^36 × 10 × 10, well inside the range: no overflow here.
    for (int steps = magnitude % 4; steps > 0; --steps) power = times_ten(power).value;
    return m > 0 ? real_mul_core(x, power) : real_div_core(x, power);
}

}  // namespace console
