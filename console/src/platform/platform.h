// The platform layer: every call to the host goes through here, so the rest of the
// layer speaks only of handles, byte counts and the layer's error numbers. One source
// file per host implements it (platform_linux.cpp, ...); the build picks the host's.
//
// A failed call reports the error_code that the run-time error report and the exit code
// show, from the host's table in its platform file. An interrupted call is retried,
// never reported, once the signal that interrupted it has been acted on
// (act_on_signals); a handle that would block is waited for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/errors.h"

namespace console::platform {

enum class handle_kind : std::uint8_t {
    file,      // a disk file, a pipe, a socket, or a handle that cannot be queried
    device,    // a character device that is not a terminal, such as /dev/null
    terminal,  // a terminal: its output is UTF-8 text
};

handle_kind query_handle(std::uint16_t handle);

struct transfer {
    std::uint16_t count;  // bytes read or written
    error_code error;     // none, or the error of the failed call
};

// One read of at most `size` bytes. count 0 with no error is the end of the input; once
// a terminal has delivered its end (Ctrl-D), every later read reports the end again
// without asking, as at the end of a file.
transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size);

// Writes all `count` bytes unless a call fails; count is what reached the handle.
// Async-signal-safe.
transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);

// What the layer does when the host interrupts the program.
struct signal_procedures {
    // The interrupt key (Ctrl-C); must not return. Called in the program's own flow, never
    // in a signal handler, so it may end the program as any statement does: at once when
    // the key interrupts a read or a write that waits, otherwise at the next
    // act_on_signals.
    void (*user_break)();
    // A request to end the process (on Linux SIGTERM and SIGHUP): called as user_break is,
    // hands the pending output over and returns; the process then ends by the request, as
    // its sender expects.
    void (*termination)();
    // The processor's division fault (on Linux SIGFPE of an integer division); must not
    // return. Called in the signal handler, so it may do only async-signal-safe work; the
    // fault arises in the program's own arithmetic, never while the layer stores output.
    void (*division_fault)();
};

// Takes over the interrupt key, the requests to end and the division fault, for the
// procedures given. Once the program acts on an interrupt or a request to end, a write
// that its handle cannot take at once is given up, so that the program ends promptly. A signal that was ignored when the program started stays ignored
// (a background job, nohup, trap ""). A second interrupt or request that comes before
// the program acted on the first (a long computation between statements) ends the
// process at once, without the procedures. A write to a closed pipe and a file that may
// not grow fail as writes instead of ending the process. This stays until the process
// ends: the report that ends a failed program must not be killed by the pipe it reports
// on.
void take_over_signals(const signal_procedures& procedures);

// Calls the procedure of an interrupt or a request to end that came since the last call;
// the end of every statement calls it. Does nothing on a host that delivers its
// interrupt through the reads.
void act_on_signals();

// Bytes of stack left below the current position before the stack limit; SIZE_MAX for a
// stack without a limit.
std::size_t free_stack_bytes();

[[noreturn]] void end_process(std::uint8_t code);

}  // namespace console::platform
