// Shared by the output operations: storing a run of bytes into the output buffer.
#pragma once

#include <cstdint>

#include "console/text_stream.h"

namespace console::detail {

// Stores `count` bytes: from `source` onward when stride is 1, the byte at `source`
// repeated when stride is 0. The buffer is handed over each time it fills; once a run
// has begun, a failed hand-over does not stop it, so the rest of the item still goes
// into the emptied buffer.
void store_run(text_stream& stream, const std::uint8_t* source, std::uint16_t count, std::uint16_t stride);

// Stores width − length spaces when that is positive, the difference taken in 16-bit
// signed arithmetic as the field rule has it.
void store_fill(text_stream& stream, std::int16_t width, std::uint16_t length);

}  // namespace console::detail
