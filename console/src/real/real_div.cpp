// The core form of division.
#include "real/real_core.h"

namespace console {

using namespace real_internal;

real_flagged real_div_core(Real6 x, Real6 y) { return flagged_real(div_words(word_of(x), word_of(y))); }

}  // namespace console
