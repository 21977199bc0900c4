// real_compare.
#include "real/real_core.h"

namespace console {

real_order real_compare(Real6 x, Real6 y) { return real_internal::compare(x, y); }

}  // namespace console
