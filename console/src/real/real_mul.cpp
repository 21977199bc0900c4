// The core form of multiplication.
#include "real/real_core.h"

namespace console {

using namespace real_internal;

real_flagged real_mul_core(Real6 x, Real6 y) { return flagged_real(mul_words(word_of(x), word_of(y))); }

}  // namespace console
