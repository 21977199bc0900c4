// The exported division: a zero divisor is an error before anything else, whatever the
// dividend; the algorithm is in real_div.h.
#include "real/real_div.h"

namespace console {

namespace real_internal {

namespace {

word_result checked_quotient(real_word x, real_word y) {
    if (is_zero(y)) return {0, error_code::zero_divisor};
    return div_words(x, y);
}

}  // namespace

}  // namespace real_internal

CONSOLE_REAL_BINARY_FORM(real_div_core, checked_quotient)

}  // namespace console
