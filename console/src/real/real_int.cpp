// The exported integer and fraction parts; neither can fail.
#include "real/real_int.h"

namespace console {

using namespace real_internal;

Real6 real_int(Real6 x) { return real_of_word(integer_part(word_of(x))); }
Real6 real_frac(Real6 x) { return real_of_word(fraction_part(word_of(x))); }

}  // namespace console
