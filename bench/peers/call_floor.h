// A call into a shared library that only gives back its first operand: the floor under
// every Real6 time, since each Real6 operation is such a call, as it is in the programs.
#pragma once

#include "console/real6.h"

namespace peers {

console::Real6 first_operand(console::Real6 x, console::Real6 y);

}  // namespace peers
