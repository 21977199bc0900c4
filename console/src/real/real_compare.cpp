// real_compare.
#include "real/real_core.h"

namespace console {

using namespace real_internal;

real_order real_compare(Real6 x, Real6 y) { return compare_words(word_of(x), word_of(y)); }

}  // namespace console
