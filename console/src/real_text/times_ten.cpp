// times_ten: x × 10 for x ≥ 0, rounded to nearest with halves up; never negative.
#include "real_text/decimal_steps.h"

namespace console {

real_flagged times_ten(Real6 x) {
    using namespace real_text_internal;
    const std::uint64_t word = word_of(x);
    if (exponent_of(word) == 0) return {Real6{}, false};
    const word_flagged r = times_ten_word(word);
    return {real_of_word(r.word), r.overflow};
}

}  // namespace console
