// Real6 values print as their bytes in failure messages.
#pragma once

#include <cstdio>
#include <ostream>

#include "console/real6.h"

namespace console {

inline void PrintTo(const Real6& x, std::ostream* out) {
    char text[20];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", x.bytes[0], x.bytes[1], x.bytes[2],
                  x.bytes[3], x.bytes[4], x.bytes[5]);
    *out << text;
}

inline void PrintTo(error_code code, std::ostream* out) { *out << "error " << error_number(code); }

inline void PrintTo(const real_result& r, std::ostream* out) {
    PrintTo(r.value, out);
    if (r.error != error_code::none) *out << " (error " << error_number(r.error) << ")";
}

}  // namespace console
