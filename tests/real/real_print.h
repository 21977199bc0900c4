// Real6 values print as their bytes in failure messages.
#pragma once

#include <cstdio>
#include <ostream>

#include "console/real6.h"

namespace console {

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
inline void PrintTo(const Real6& x, std::ostream* out) {
    // Twelve digits, five spaces and the terminating null take 18 characters, so the text is never
    // cut.
    char text[20];
    const real_bytes b = real_to_bytes(x);
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    *out << text;
}

inline void PrintTo(error_code code, std::ostream* out) { *out << "error " << error_number(code); }

inline void PrintTo(const real_result& r, std::ostream* out) {
    PrintTo(r.value, out);
    if (r.error != error_code::none) *out << " (error " << error_number(r.error) << ")";
}

}  // namespace console
