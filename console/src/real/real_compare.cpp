// The exported comparison; the order is in real_compare.h.
#include "real/real_compare.h"

namespace console {

real_order real_compare(Real6 x, Real6 y) { return real_internal::compare_words(real_internal::word_of(x), real_internal::word_of(y)); }

}  // namespace console
