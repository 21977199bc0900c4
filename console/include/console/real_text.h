// Reals as text: the written form of a Real6 in a field and the typed form read from
// input_stream.
//
// Writing rounds half up on the 12-digit decimal string of the value (not the rounding
// of the arithmetic). Reading accumulates the digits one by one with rounding at every
// step and scales once, so a typed value is not always the nearest Real6.
#pragma once

#include <cstdint>

#include "console/real6.h"
#include "console/text_stream.h"

namespace console {

inline constexpr std::uint8_t real_token_limit = 64;

// decimals < 0: the exponent form, width − 6 significant digits (2 to 11); width 17
// gives the 17 characters " d.ddddddddddE+dd". decimals ≥ 0: the fixed form.
void write_real(text_stream& stream, Real6 value, std::int16_t width, std::int16_t decimals);

// The next token as a real; zero when there is none. A token that is not a real leaves 106.
Real6 read_real(text_stream& stream);

}  // namespace console
