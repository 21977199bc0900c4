// The platform layer: every call to the host goes through here, so the rest of the
// layer speaks only of handles, byte counts and the layer's error numbers. One source
// file per host implements it (platform_linux.cpp, ...); the build picks the host's.
//
// A failed call reports the error_code that the run-time error report and the exit code
// show, from the host's table in its platform file. A handle that would block is waited
// for. A wait is the one place where the host's interrupt or request to end reaches the
// program's thread: the call then stops and says so (interrupted); the layer above acts
// on it in its own flow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/errors.h"

namespace console::platform {

enum class handle_kind : std::uint8_t {
    file,      // a disk file, a pipe, a socket, or a handle that cannot be queried
    device,    // a character device that is not a terminal, such as /dev/null
    terminal,  // a terminal: its text, typed and shown, is UTF-8
};

handle_kind query_handle(std::uint16_t handle);

struct transfer {
    std::uint16_t count;  // bytes read or written
    error_code error;     // none, or the error of the failed call
    // An interrupt or a request to end came before or while the call waited: the call
    // stopped there, with count what had moved before and no error.
    bool interrupted = false;

    // What the caller keeps as the call's failure: one cut short fails as any other.
    constexpr error_code failure() const { return interrupted ? error_code::general_failure : error; }
};

// One read of at most `size` bytes. count 0 with no error is the end of the input (a
// terminal's Ctrl-D among them; the stream layer keeps it). Interrupted at once while a
// signal that the program has yet to take is noted. A terminal that hangs up under the
// read or a write comes as its SIGHUP (interrupted), where the program takes SIGHUP.
transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size);

// Writes all `count` bytes unless a call fails; count is what reached the handle. Once
// an interrupt or a request to end has come, what the handle cannot take at once is
// given up (interrupted while the program has yet to take the signal, general_failure
// after), so that the program ends promptly.
transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);

// The host's interrupt key (Ctrl-C, Ctrl-Break) and its requests to end the process (on
// Linux SIGTERM, SIGHUP and a SIGPIPE sent by another process; a closed console window on
// Windows). What each does when is the one policy of signal_policy.h.
enum class host_signal : std::uint8_t { none, interrupt_key, request_to_end };

// Takes over the interrupt key and the requests to end: from now on they are noted and
// reported, never acted on here. A signal that was ignored when the program started
// stays ignored (a background job, nohup, trap ""). A write to a closed pipe and a file
// that may not grow fail as writes instead of ending the process, until the process
// ends: the report that ends a failed program must not be killed by the pipe it reports
// on.
//
// Two cases end the process at once, where the program cannot act: a second signal
// while the program computes outside any statement (it never comes to take the first),
// and a signal while the program's end waits for a handle. The interrupt key then exits
// with interrupt_exit_code; a request to end ends the process by itself, as its sender
// expects.
void take_over_signals(std::uint8_t interrupt_exit_code);

// The end of a statement: the interrupt or request to end that came since the last call,
// which the program now acts on, or none. Once one is taken, the program is ending by it:
// a write gives up what its handle cannot take at once, and later signals change nothing
// unless the end waits. On a host whose interrupt arrives through the reads, only those
// report it.
host_signal take_signal();

// The program's end has begun (every way out of it). From now on a signal that comes
// while the end waits for a handle, or that came before such a wait, ends the process at
// once as take_over_signals says; one that comes while the end works is let be.
void begin_end();

// Ends the process by the request to end that take_signal gave, as its sender expects.
[[noreturn]] void end_by_request();

// The processor's division fault (an integer division by zero or with an overflowing
// quotient in the program's own code): the host runs `fault_end` in the faulting thread,
// in place of the faulting instruction, which must never run again, so it must not
// return. So does a SIGFPE that the process raised itself (the division helper of some
// processors raises it for a zero divisor). A fault that another process only claims (a
// SIGFPE sent with kill) ends the process by itself. Hosts whose divisions do not fault never run it.
void take_over_division_fault(void (*fault_end)());

// The process ends through the C library's exit (main returned, or exit was called)
// while the program has not ended itself: `at_exit` runs then, given the exit status, and
// may end the process itself. The web page's programs never return from main.
void take_over_normal_exit(void (*at_exit)(std::uint8_t status));

// Bytes of stack left below the current position before the stack limit; SIZE_MAX for a
// stack without a limit.
std::size_t free_stack_bytes();

[[noreturn]] void end_process(std::uint8_t code);

}  // namespace console::platform
