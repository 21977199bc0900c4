// div16: the programs' one integer division, with the processor's division fault made
// explicit so that no C++ division by zero or overflowing quotient ever executes.
#include "console/checked.h"
#include "console/program.h"

namespace console {

std::int16_t div16(std::int16_t dividend, std::int16_t divisor, call_site where) {
    if (divisor == 0 || (dividend == -32768 && divisor == -1)) run_error(error_code::zero_divisor, where);
    return static_cast<std::int16_t>(dividend / divisor);
}

}  // namespace console
