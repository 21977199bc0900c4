// real_cos: the sine of −(x − half pi), the quarter turn taken off by the core addition.
#include "console/real_functions.h"
#include "real/real_add.h"
#include "real/real_sin.h"

namespace console {

namespace {

constexpr real_internal::real_word minus_half_pi = real_internal::word_of_bytes(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9);

}  // namespace

Real6 real_cos(Real6 x) {
    using namespace real_internal;
    real_word t = add_words(word_of(x), minus_half_pi).word;
    if (!is_zero(t)) t = negated(t);
    return real_of_word(sine_of(t));
}

}  // namespace console
