// The exported addition and subtraction; the algorithm is in real_add.h, shared with the
// functions and the text conversions.
#include "real/real_add.h"

namespace console {

using namespace real_internal;

real_result real_add_core(Real6 x, Real6 y) { return result_of(add_words(word_of(x), word_of(y))); }
real_result real_sub_core(Real6 x, Real6 y) { return result_of(sub_words(word_of(x), word_of(y))); }

}  // namespace console
