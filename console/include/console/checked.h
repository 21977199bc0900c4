// The operations that end the program when they fail, at the caller's line: the
// programs' integer division, and the raising forms of the real operations, which give
// the result of the real leaf's operation or end the program with that operation's
// run-time error (program.h). The real forms are inline, so that a program's operation
// is one call into the library and one test of the error that comes back with the value.
//
//   real_add, real_sub, real_mul, real_sqr (x · x)  205 on overflow
//   real_div                                         200 for a zero divisor, else 205
//   real_trunc, real_round                           207 beyond 32-bit signed arithmetic
//   real_sqrt                                        207 for a negative argument
#pragma once

#include <cstdint>

#include "console/call_site.h"
#include "console/errors.h"
#include "console/export.h"
#include "console/program.h"
#include "console/real6.h"
#include "console/real_functions.h"

namespace console {

// Quotient truncated toward zero. A zero divisor, and the one quotient that does not fit
// (-32768 / -1), end the program with run-time error 200 here.
CONSOLE_API std::int16_t div16(std::int16_t dividend, std::int16_t divisor,
                               call_site where = call_site::current());

namespace checked_internal {

inline Real6 value_or_run_error(real_result r, call_site where) {
    if (r.error != error_code::none) [[unlikely]] run_error(r.error, where);
    return r.value;
}

inline std::int32_t value_or_run_error(real_integer_result r, call_site where) {
    if (r.error != error_code::none) [[unlikely]] run_error(r.error, where);
    return r.value;
}

}  // namespace checked_internal

inline Real6 real_add(Real6 x, Real6 y, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_add_core(x, y), where);
}

inline Real6 real_sub(Real6 x, Real6 y, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_sub_core(x, y), where);
}

inline Real6 real_mul(Real6 x, Real6 y, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_mul_core(x, y), where);
}

inline Real6 real_sqr(Real6 x, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_mul_core(x, x), where);
}

inline Real6 real_div(Real6 x, Real6 y, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_div_core(x, y), where);
}

inline std::int32_t real_trunc(Real6 x, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_trunc_core(x), where);
}

inline std::int32_t real_round(Real6 x, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_round_core(x), where);
}

inline Real6 real_sqrt(Real6 x, call_site where = call_site::current()) {
    return checked_internal::value_or_run_error(real_sqrt_core(x), where);
}

}  // namespace console
