// The exported addition and subtraction; the algorithm is in real_add.h, shared with the
// functions and the text conversions.
#include "real/real_add.h"

namespace console {

CONSOLE_REAL_BINARY_FORM(real_add_core, add_words)
CONSOLE_REAL_BINARY_FORM(real_sub_core, sub_words)

}  // namespace console
