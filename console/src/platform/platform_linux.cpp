// The platform layer on Linux: reads, writes and the kind of a handle; the signals, the
// stack limit and the end of the process.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/platform.h"

// The top of the main thread's stack, as the C library found it at start-up.
extern "C" void* __libc_stack_end;

namespace console::platform {

namespace {

// The errors of failed reads and writes, in the numbering that the run-time error report
// and the exit code use:
//
//   errno                          error            number
//   EPERM, EACCES, EROFS, EISDIR   access_denied         5
//   EBADF                          invalid_handle        6
//   ENOMEM                         out_of_memory         8
//   ENOSPC, EDQUOT, EFBIG          disk_full           101
//   EPIPE, ECONNRESET              broken_pipe         109
//   ENXIO, ENODEV                  device_not_ready    152
//   EIO                            device_failure      162
//   anything else                  general_failure      31
error_code error_of(int errno_value) {
    switch (errno_value) {
        case EPERM:
        case EACCES:
        case EROFS:
        case EISDIR: return error_code::access_denied;
        case EBADF: return error_code::invalid_handle;
        case ENOMEM: return error_code::out_of_memory;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return error_code::disk_full;
        case EPIPE:
        case ECONNRESET: return error_code::broken_pipe;
        case ENXIO:
        case ENODEV: return error_code::device_not_ready;
        case EIO: return error_code::device_failure;
        default: return error_code::general_failure;
    }
}

// Terminal whose user ended the input with Ctrl-D; -1 while none has.
int ended_terminal = -1;

// A handle left non-blocking by whoever started the program is waited for, not failed.
void wait_until_ready(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

void (*user_break_procedure)() = nullptr;

void on_interrupt(int) { user_break_procedure(); }

void install(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

handle_kind query_handle(std::uint16_t handle) {
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode)) return handle_kind::file;
    return isatty(handle) ? handle_kind::terminal : handle_kind::device;
}

transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size) {
    if (handle == ended_terminal) return {0, error_code::none};
    for (;;) {
        ssize_t n = read(handle, buffer, size);
        if (n > 0) return {static_cast<std::uint16_t>(n), error_code::none};
        if (n == 0) {
            if (isatty(handle)) ended_terminal = handle;
            return {0, error_code::none};
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_ready(handle, POLLIN);
            continue;
        }
        return {0, error_of(errno)};
    }
}

transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    std::uint16_t done = 0;
    while (done < count) {
        ssize_t n = write(handle, bytes + done, count - done);
        if (n > 0) {
            done = static_cast<std::uint16_t>(done + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_until_ready(handle, POLLOUT);
        } else {
            return {done, n < 0 ? error_of(errno) : error_code::disk_full};
        }
    }
    return {done, error_code::none};
}

error_code close_handle(std::uint16_t handle) {
    // A close interrupted by a signal has released the handle all the same on Linux;
    // retrying could close a handle opened meanwhile.
    if (close(handle) != 0 && errno != EINTR) return error_of(errno);
    return error_code::none;
}

void take_over_signals(void (*user_break)()) {
    user_break_procedure = user_break;
    install(SIGINT, on_interrupt);
    install(SIGPIPE, SIG_IGN);
    install(SIGXFSZ, SIG_IGN);
}

std::size_t free_stack_bytes() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    auto top = reinterpret_cast<std::uintptr_t>(__libc_stack_end);
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t used = top > here ? top - here : 0;
    return used < limit.rlim_cur ? static_cast<std::size_t>(limit.rlim_cur - used) : 0;
}

void end_process(std::uint8_t code) { _exit(code); }

}  // namespace console::platform
