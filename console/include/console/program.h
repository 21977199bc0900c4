// The program frame: start-up, stack check, the two ways to end, and the run-time
// error report.
//
// Every program is: start_program(); stack_check(n); its statements, each one call of
// statements.h; stop_program(0). Failures end the program through run_error, which writes "Runtime error NNN at SSSS:OOOO." after all other output and
// leaves the number as the exit code. The location names the failing call's place in the
// program: segment 0000 and the source line of the call, so every failing point has its
// own offset and the same failure always prints the same report.
//
// The run-time error numbers are those of errors.h.
#pragma once

#include <cstdint>
#include "console/call_site.h"
#include "console/errors.h"
#include "console/export.h"

namespace console {

// Where a run-time error arose; both parts 0 (none) for a normal stop and a user break.
// Offsets are source lines, never 0, so a located error is never taken for none.
struct code_location {
    std::uint16_t segment;
    std::uint16_t offset;
};

// Set as the program ends; the process's exit status is exit_code's low 8 bits.
CONSOLE_API extern std::uint16_t exit_code;
CONSOLE_API extern code_location error_location;

// One procedure to run at program end: a normal stop, a run-time error (a division fault
// of the built-in operator too), a user break (not SIGTERM or SIGHUP, which end the
// program from outside). No exercise sets it. An exit procedure may set the slot again
// to chain another one.
using procedure_ref = void (*)();
CONSOLE_API extern procedure_ref exit_procedure;

// The first call of every program. Opens input_stream on standard input and
// output_stream on standard output, and takes over:
//   - the interrupt key (Ctrl-C, SIGINT): the program ends as stop_program(255) does, its
//     exit procedure run and its pending output handed over, no report; at once while
//     it waits for input or for its output to be taken, otherwise at the end of the
//     statement it runs (check_io). A program that computes outside any statement never
//     comes to take it: a second break ends it at once.
//   - SIGTERM, SIGHUP, a closed terminal (also when its shell passes SIGHUP on late or
//     never) and a SIGPIPE that another process sends: the pending output is handed over
//     at the statement's end, or at once when a read waits, and the process ends by the
//     signal (SIGHUP for the terminal). The SIGPIPE of the program's own write to a pipe
//     whose reader has gone ends nothing: that write fails with 109.
//   - the division fault of the built-in operator (SIGFPE on x86, and the SIGFPE that the
//     division helper raises for a zero divisor on 32-bit ARM): the program ends as
//     run_error(200) does, its exit procedure run and its output handed over, with the
//     report "Runtime error 200 at 0000:FFFF." (no source line is known: the fixed offset
//     FFFF). On 64-bit ARM a division by zero gives 0 and nothing catches it. The programs
//     divide with div16 (checked.h), which reports the line.
// A signal that comes after the program took one changes nothing, but for one while the
// program's end waits for its output to be taken, or writes to a terminal that takes it
// slowly, which ends it at once. Two signals sent with no gap are both pending before the
// program can look, and the system hands over the lower-numbered first: that one decides.
// A signal ignored when the program started stays ignored. A program's variables are
// statics, and so start at zero. A program that returns from main (or calls exit)
// without having ended ends as stop_program does with that status (on Windows, whose C
// run-time library does not tell the status, with 0).
CONSOLE_API void start_program();

// Fails with run-time error 202 unless the free stack exceeds locals + 512 bytes (a sum
// beyond 65535 always fails). An unlimited stack never fails.
CONSOLE_API void stack_check(std::uint16_t locals, call_site where = call_site::current());

// The normal end: runs the exit procedure, closes both streams (the output buffer
// reaches standard output) and ends the process with code's low 8 bits, without a report.
// If the last hand-over of the output fails, the program ends with that failure's
// run-time error at this call instead.
[[noreturn]] CONSOLE_API void stop_program(std::uint16_t code, call_site where = call_site::current());

// Ends the program with run-time error `error` at the caller's line: the exit procedure
// runs, both streams are closed (output already produced is written), the report is
// written to standard output as the last line, and the exit status is the number's low
// 8 bits. Failures while closing are not reported. Any number may be raised, as
// error_code{n}.
[[noreturn]] CONSOLE_API void run_error(error_code error, call_site where = call_site::current());

// Acts on a user break or a request to end that came during the statement, then ends
// the program with run-time error io_result, if one is pending.
CONSOLE_API void check_io(call_site where = call_site::current());

}  // namespace console
