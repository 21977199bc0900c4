// The integer and fraction parts; neither can fail.
#include "real/real_core.h"

namespace console {

Real6 real_int(Real6 x) { return real_internal::integer_part(x); }
Real6 real_frac(Real6 x) { return real_internal::fraction_part(x); }

}  // namespace console
