// The core form of multiplication.
#include "real/real_core.h"

namespace console {

real_flagged real_mul_core(Real6 x, Real6 y) { return real_internal::mul_core(x, y); }

}  // namespace console
