// The exported multiplication; the algorithm is in real_mul.h.
#include "real/real_mul.h"

namespace console {

using namespace real_internal;

real_result real_mul_core(Real6 x, Real6 y) { return result_of(mul_words(word_of(x), word_of(y))); }

}  // namespace console
