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

}  // namespace console::real_internal
