// The core form of division.
#include "real/real_core.h"

namespace console {

real_flagged real_div_core(Real6 x, Real6 y) { return real_internal::div_core(x, y); }

}  // namespace console
