// Square root, sine and cosine of Real6: fixed sequences of core operations with the
// layer's own constants, so their results are those of this arithmetic, bit for bit.
// They are not always the nearest Real6 to the exact value: the cosine of 0 is a little
// below 1 and prints as 9.9999999999E-01.
#pragma once

#include "console/export.h"
#include "console/real6.h"

namespace console {

// error_code::invalid_operation for a negative argument; the root of zero is zero.
// checked.h has real_sqrt, which ends the program instead.
CONSOLE_API real_result real_sqrt_core(Real6 x);
// Radians; never fail. Whole turns are taken off as the fraction of x / 2π, so the
// result loses accuracy as |x| grows; from about 3.5E+12 on (2^39 turns), where x / 2π
// has no fraction left, both give 0.
CONSOLE_API Real6 real_sin(Real6 x);
CONSOLE_API Real6 real_cos(Real6 x);

}  // namespace console
