// The program frame: start-up, stack check, the two ways to end, and the run-time
// error report.
//
// Every program is: start_program(); stack_check(n); its statements, each write or read
// statement followed by check_io(); stop_program(0). Failures end the program through
// run_error, which writes "Runtime error NNN at SSSS:OOOO." after all other output and
// leaves the number as the exit code. The location names the failing call's place in the
// program: segment 0000 and the source line of the call, so every failing point has its
// own offset and the same failure always prints the same report.
#pragma once

#include <cstdint>
#include "console/call_site.h"

namespace console {

// Where a run-time error arose; both parts 0 (none) for a normal stop and a user break.
// Offsets are source lines, never 0, so a located error is never taken for none.
struct error_location_t {
    std::uint16_t segment;
    std::uint16_t offset;
};

extern std::uint16_t exit_code;
extern error_location_t error_location;

// One procedure to run at program end; no program sets it. An exit procedure may set
// the slot again to chain another one.
using exit_procedure_t = void (*)();
extern exit_procedure_t exit_procedure;

void start_program();

// Fails with run-time error 202 unless the free stack exceeds locals + 512 bytes.
void stack_check(std::uint16_t locals, call_site where = call_site::current());

// The normal end. If the last hand-over of the output fails, the program ends with that
// failure's run-time error at this call instead of exit code 0.
[[noreturn]] void stop_program(std::uint16_t code, call_site where = call_site::current());

[[noreturn]] void run_error(std::uint16_t number, call_site where = call_site::current());

// Ends the program with run-time error io_result, if one is pending.
void check_io(call_site where = call_site::current());

}  // namespace console
