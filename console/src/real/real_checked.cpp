// The outcomes and checked forms of the four operations: overflow is error 205, and a
// zero divisor error 200 before anything else.
#include "real/real_checked.h"
#include "real/real_core.h"

namespace console {

using namespace real_internal;

// An overflow does not end the program in these forms: it comes back as the record's error, which
// the caller has to test before using the value.
real_outcome real_add_outcome(Real6 x, Real6 y) { return outcome_of(add_words(word_of(x), word_of(y))); }
real_outcome real_sub_outcome(Real6 x, Real6 y) { return outcome_of(sub_words(word_of(x), word_of(y))); }
real_outcome real_mul_outcome(Real6 x, Real6 y) { return outcome_of(mul_words(word_of(x), word_of(y))); }

real_outcome real_div_outcome(Real6 x, Real6 y) {
    // The dividend plays no part in this test, so 0 / 0 is error 200 too, and div_words is not
    // reached with a zero divisor.
    if (is_zero(word_of(y))) return {zero, real_error_zero_divisor};
    return outcome_of(div_words(word_of(x), word_of(y)));
}

// Needs no return statement: run_error goes into end_program, which runs the exit procedures,
// reports the error at where and ends the process.
Real6 real_internal::error_instead_of_value(std::uint16_t error, call_site where) { run_error(error, where); }

// Same word operation as real_add_outcome, so both forms agree on every sum that does not
// overflow.
Real6 real_add(Real6 x, Real6 y, call_site where) { return value_or_overflow_error(add_words(word_of(x), word_of(y)), where); }
Real6 real_sub(Real6 x, Real6 y, call_site where) { return value_or_overflow_error(sub_words(word_of(x), word_of(y)), where); }
Real6 real_mul(Real6 x, Real6 y, call_site where) { return value_or_overflow_error(mul_words(word_of(x), word_of(y)), where); }
Real6 real_sqr(Real6 x, call_site where) { return value_or_overflow_error(mul_words(word_of(x), word_of(x)), where); }

Real6 real_div(Real6 x, Real6 y, call_site where) {
    if (is_zero(word_of(y))) [[unlikely]] return error_instead_of_value(real_error_zero_divisor, where);
    return value_or_overflow_error(div_words(word_of(x), word_of(y)), where);
}

}  // namespace console
