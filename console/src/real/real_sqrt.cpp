// real_sqrt: Newton's iteration g = (x/g + g)/2 in core operations, from a first estimate
// that halves the exponent and keeps the significand.
#include "console/real_functions.h"
#include "real/real_checked.h"
#include "real/real_core.h"

namespace console {

real_outcome real_sqrt_outcome(Real6 x) {
    using namespace real_internal;
    if (is_zero(x)) return {x, 0};
    if (is_negative(x)) return {zero, real_error_invalid};

    // The floor of the signed half, for odd negative powers too (C++20 shifts arithmetically).
    const int estimate_exponent = 128 + ((x.bytes[0] - 128) >> 1);
    // The iteration stops once a step moves g by less than about 2^-20 of g.
    const int threshold = estimate_exponent - 20;
    Real6 g = x;
    g.bytes[0] = static_cast<std::uint8_t>(estimate_exponent);
    for (;;) {
        const Real6 q = div_core(x, g).value;
        Real6 s = add_core(q, g).value;
        --s.bytes[0];  // halves s exactly: q and g are positive, s is far above 2^-127
        const Real6 step = sub_core(s, g).value;
        g = s;
        if (step.bytes[0] < threshold) return {g, 0};
    }
}

Real6 real_sqrt(Real6 x, std::source_location where) {
    return real_internal::value_or_run_error(real_sqrt_outcome(x), where);
}

}  // namespace console
