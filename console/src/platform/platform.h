// The platform layer: every call to the host goes through here, so the rest of the
// layer speaks only of handles, byte counts and the layer's error numbers. One source
// file per host implements it (platform_linux.cpp, ...); the build picks the host's.
//
// A failed call reports the error_code that the run-time error report and the exit code
// show, from the host's table in its platform file. An interrupted call is retried,
// never reported; a handle that would block is waited for.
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

error_code close_handle(std::uint16_t handle);

// The interrupt key (Ctrl-C) calls user_break, which must not return; on a host that
// delivers it as a signal, from the handler, so user_break may do only async-signal-safe
// work. A write to a closed pipe and a file that may not grow fail as writes instead of
// ending the process. This stays until the process ends: the report that ends a failed
// program must not be killed by the pipe it reports on.
void take_over_signals(void (*user_break)());

// Bytes of stack left below the current position before the stack limit; SIZE_MAX for a
// stack without a limit.
std::size_t free_stack_bytes();

[[noreturn]] void end_process(std::uint8_t code);

}  // namespace console::platform
