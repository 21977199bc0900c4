// The sine on a value of a chain, shared by real_sin and real_cos (which shifts its
// argument by a quarter turn first); it lives in real_sin.cpp.
#pragma once

#include <cstdint>

#include "real/real_chain.h"

namespace console::real_internal {

// Below 2^-20 the sine is its argument to the last bit.
inline constexpr int smallest_series_exponent = 108;

// The sine of the chain value {negative, {exponent, working}}, packed: the argument
// itself below smallest_series_exponent, else the reduction by whole, half and quarter
// turns and the series. The value comes in its three parts, each in a register of its
// own (a chain_value would travel through memory). Not exported, like everything
// without CONSOLE_API: the cosine calls it directly.
real_word sine_of_value(bool negative, int exponent, std::uint64_t working);

}  // namespace console::real_internal
