// The core forms of addition and subtraction.
#include "real/real_core.h"

namespace console {

real_flagged real_add_core(Real6 x, Real6 y) { return real_internal::add_core(x, y); }
real_flagged real_sub_core(Real6 x, Real6 y) { return real_internal::sub_core(x, y); }

}  // namespace console
