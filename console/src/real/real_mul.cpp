// The exported multiplication; the algorithm is in real_mul.h.
#include "real/real_mul.h"

namespace console {

CONSOLE_REAL_BINARY_FORM(real_mul_core, mul_words)

}  // namespace console
