// The sine on words, shared by real_sin and real_cos (which shifts its argument by a
// quarter turn); it lives in real_sin.cpp.
#pragma once

#include "real/real_word.h"

namespace console::real_internal {

// Not exported, like everything without CONSOLE_API: the cosine calls it directly.
real_word sine_of(real_word x);

}  // namespace console::real_internal
