// The end sequence that every way out of a program shares.
#pragma once

#include <csignal>
#include <cstdint>

namespace console::detail {

// Set once the end sequence has begun; a user break from then on ends the process at once.
extern volatile std::sig_atomic_t program_ending;

// Runs the exit procedures, closes both streams (the output buffer reaches standard
// output here), writes the report when `located`, and ends the process with the low
// 8 bits of code. For a normal stop, `offset` names its place, which the report shows if
// the last hand-over of the output fails.
[[noreturn]] void end_program(std::uint16_t code, bool located, std::uint16_t offset);

}  // namespace console::detail
