// The checked forms' one step from an outcome to a run-time error.
#pragma once

#include "console/call_site.h"

#include "console/program.h"
#include "console/real6.h"
#include "real/real_pack.h"

namespace console::real_internal {

constexpr real_outcome outcome_of(flagged_word result) {
    return result_record<real_outcome>(result.word, result.overflow ? real_error_overflow : std::uint16_t{0});
}

template <class Outcome>
auto value_or_run_error(Outcome outcome, call_site where) {
    if (outcome.error != 0) run_error(outcome.error, where);
    return outcome.value;
}

// Ends the program; declared as returning a value so that a checked form can leave for it
// with a jump and needs no stack frame of its own for a call it hardly ever makes.
[[gnu::cold, gnu::noinline]] Real6 error_instead_of_value(std::uint16_t error, call_site where);

// The checked form's step straight from the word result, so that a program's every
// operation is one call that keeps its value in registers.
inline Real6 value_or_overflow_error(flagged_word result, call_site where) {
    if (result.overflow) [[unlikely]] return error_instead_of_value(real_error_overflow, where);
    return real_of_word(result.word);
}

}  // namespace console::real_internal
