// The place of a call in the program, for the run-time errors that the call may raise.
#pragma once

#include <cstdint>

// The export macro, and the check that the consumer compiles for C++20 or later.
#include "console/export.h"

namespace console {

// As a defaulted last parameter, `call_site where = call_site::current()` takes the source
// line of the caller, the way a default argument is evaluated where the call stands. The
// run-time error report shows that line as the offset of the error's location, so every
// failing call in a program has an offset of its own. The offset is four hexadecimal
// digits: a line beyond 65535 shows as its low 16 bits.
struct call_site {
    std::uint_least32_t line;

    static constexpr call_site current(std::uint_least32_t line = __builtin_LINE()) { return {line}; }
};

}  // namespace console
