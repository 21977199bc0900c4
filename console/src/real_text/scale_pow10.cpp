// scale_pow10: x × 10^m by one table entry, at most three times_ten steps and one core
// multiplication or division.
#include "real_text/decimal_steps.h"

namespace console {

real_flagged scale_pow10(Real6 x, std::int16_t m) {
    return real_internal::flagged_real(real_text_internal::scale_pow10_word(real_internal::word_of(x), m));
}

}  // namespace console
