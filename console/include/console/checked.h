// The operations that end the program when they fail, at the caller's line: the
// programs' integer division here; the checked real operations beside it.
#pragma once

#include <cstdint>

#include "console/call_site.h"
#include "console/export.h"

namespace console {

// Quotient truncated toward zero. A zero divisor, and the one quotient that does not fit
// (-32768 / -1), end the program with run-time error 200 here.
CONSOLE_API std::int16_t div16(std::int16_t dividend, std::int16_t divisor,
                               call_site where = call_site::current());

}  // namespace console
