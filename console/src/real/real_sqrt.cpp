// real_sqrt_core: the root of Newton's iteration g = (x/g + g)/2 in core operations, from
// a first estimate that halves the exponent and keeps the significand; real_sqrt.h finds
// it without the iteration outside one band of operands.
#include "console/real_functions.h"
#include "real/real_sqrt.h"

namespace console {

namespace {

using namespace real_internal;

// The iteration (real_sqrt.h), out of line and called last, so that the rule's path
// keeps no registers and no frame for it.
[[gnu::noinline]] real_result iterated_result(real_word x) { return {real_of_word(iterated_root(x)), error_code::none}; }

}  // namespace

real_result real_sqrt_core(Real6 x_real) {
    using namespace real_internal;
    const real_word x = word_of(x_real);
    if (is_zero(x)) return {x_real, error_code::none};
    if (is_negative(x)) return {Real6{}, error_code::invalid_operation};
    const rule_root root = root_by_rule(x);
    if (!root.decided) return iterated_result(x);
    return {real_of_word(root.word), error_code::none};
}

}  // namespace console
