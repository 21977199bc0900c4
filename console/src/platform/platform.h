// The platform layer: every Linux call of the console layer goes through here, so the
// rest of the layer speaks only of handles, byte counts and DOS-style error numbers.
//
// Error numbers: a failed call reports the number that the run-time error report and
// the exit code show, from the table in platform_errors.cpp. EINTR is retried, never
// reported; a handle that would block is waited for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console::platform {

enum class handle_kind : std::uint8_t {
    file,      // a disk file, a pipe, a socket, or a handle that cannot be queried
    device,    // a character device that is not a terminal, such as /dev/null
    terminal,  // a character device that is a terminal: shows CP866 as UTF-8
};

handle_kind query_handle(std::uint16_t handle);

struct transfer {
    std::uint16_t count;  // bytes read or written
    std::uint16_t error;  // 0, or the error number of the failed call
};

// One read of at most `size` bytes. count 0 with error 0 is the end of the input; once
// a terminal has delivered its end (Ctrl-D), every later read reports the end again
// without asking, as at the end of a file.
transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size);

// Writes all `count` bytes unless a call fails; count is what reached the handle.
transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);

// The same for a terminal: each CP866 byte is shown as its character in UTF-8; count is
// in CP866 bytes. Async-signal-safe, like write_handle.
transfer write_terminal(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);

std::uint16_t close_handle(std::uint16_t handle);

// Maps errno to the error number of a failed read or write.
std::uint16_t error_number(int errno_value);

// Ctrl-C calls user_break (from the signal handler: it may do only async-signal-safe
// work and must not return); a write to a closed pipe and a file that may not grow fail
// as writes instead of killing the process. The handlers stay until the process ends:
// the report that ends a failed program must not be killed by the pipe it reports on.
void take_over_signals(void (*user_break)());

// Bytes of stack left below the current position before the stack limit.
std::size_t free_stack_bytes();

[[noreturn]] void end_process(std::uint8_t code);

}  // namespace console::platform
