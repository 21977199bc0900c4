/*
 * Returns the first operand untouched, defined apart from its callers so that they make a real
 * call.
 */
#include "call_floor.h"

namespace peers {

console::Real6 first_operand(console::Real6 x, console::Real6) { return x; }

}  // namespace peers
