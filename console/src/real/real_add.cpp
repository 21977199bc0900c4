// The core forms of addition and subtraction.
#include "real/real_core.h"

namespace console {

using namespace real_internal;

real_flagged real_add_core(Real6 x, Real6 y) { return flagged_real(add_words(word_of(x), word_of(y))); }
real_flagged real_sub_core(Real6 x, Real6 y) { return flagged_real(sub_words(word_of(x), word_of(y))); }

}  // namespace console
