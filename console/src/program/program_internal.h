// The end sequence that every way out of a program shares.
#pragma once

#include <cstdint>

namespace console::program_internal {

// The exit code of a user break (the interrupt key), with no report.
inline constexpr std::uint8_t user_break_exit_code = 255;

// Set once the end sequence has begun.
extern bool program_ending;

// Writes "Runtime error NNN at SSSS:OOOO." and CR LF straight to standard output, past
// the stream.
void write_report(std::uint8_t number, std::uint16_t segment, std::uint16_t offset);

// Runs the exit procedures, closes both streams (the output buffer reaches standard
// output here), writes the report when `located`, and ends the process with the low
// 8 bits of code. For a normal stop, `offset` names its place, which the report shows if
// the last hand-over of the output fails.
[[noreturn]] void end_program(std::uint16_t code, bool located, std::uint16_t offset);

// Acts on an interrupt key or a request to end that came during the statement: the
// first ends the program as stop_program(255) does; the second hands the pending output
// over and ends the process by the request. Nothing once the end has begun.
void act_on_signal();

}  // namespace console::program_internal
