// The end sequence that every way out of a program shares.
#pragma once

#include <csignal>
#include <cstdint>

namespace console::detail {

// Set once the end sequence has begun; a user break or a request to end from then on
// ends the process at once. Read by the division fault's handler.
extern volatile std::sig_atomic_t program_ending;

// Writes "Runtime error NNN at SSSS:OOOO." and CR LF straight to standard output, past
// the stream. Async-signal-safe.
void write_report(std::uint8_t number, std::uint16_t segment, std::uint16_t offset);

// Runs the exit procedures, closes both streams (the output buffer reaches standard
// output here), writes the report when `located`, and ends the process with the low
// 8 bits of code. For a normal stop, `offset` names its place, which the report shows if
// the last hand-over of the output fails.
[[noreturn]] void end_program(std::uint16_t code, bool located, std::uint16_t offset);

}  // namespace console::detail
