// Square root, sine and cosine of Real6: fixed sequences of core operations with the
// layer's own constants, so their results are those of this arithmetic, bit for bit.
#pragma once

#include "console/call_site.h"

#include "console/real6.h"

namespace console {

// Run-time error 207 for a negative argument; the root of zero is zero.
Real6 real_sqrt(Real6 x, call_site where = call_site::current());
real_outcome real_sqrt_outcome(Real6 x);
Real6 real_sin(Real6 x);  // radians; never fails
Real6 real_cos(Real6 x);  // radians; never fails

}  // namespace console
