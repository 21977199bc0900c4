// real_cos: the sine of −(x − half pi), the quarter turn taken off by the core addition.
#include "console/real_functions.h"
#include "real/real_chain.h"
#include "real/real_sin.h"

namespace console {

namespace real_internal {

namespace {

constexpr chain_value minus_half_pi = value_of_word(word_of_bytes(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9));

}  // namespace

}  // namespace real_internal

Real6 real_cos(Real6 x) {
    using namespace real_internal;
    chain_value t = plus(value_of_word(word_of(x)), minus_half_pi);
    if (t.v.exponent != 0) t = negated_value(t);
    return real_of_word(sine_of_value(t.sign != positive_sign, t.v.exponent, t.v.working));
}

}  // namespace console
