// times_ten: x × 10 for x ≥ 0, rounded to nearest with halves up; never negative.
#include "real_text/decimal_steps.h"

namespace console {

real_flagged times_ten(Real6 x) {
    const real_internal::real_word word = real_internal::word_of(x);
    if (real_internal::is_zero(word)) return {real_internal::zero, false};
    return real_internal::flagged_real(real_text_internal::times_ten_word(word));
}

}  // namespace console
