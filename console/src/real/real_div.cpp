// The exported division: a zero divisor is an error before anything else, whatever the
// dividend; the algorithm is in real_div.h.
#include "real/real_div.h"

namespace console {

using namespace real_internal;

real_result real_div_core(Real6 x, Real6 y) {
    if (is_zero(word_of(y))) return {Real6{}, error_code::zero_divisor};
    return result_of(div_words(word_of(x), word_of(y)));
}

}  // namespace console
