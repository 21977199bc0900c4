// The platform layer on Linux: reads, writes and the kind of a handle; the signals, the
// stack limit and the end of the process.
//
// The signals: SIGINT (the interrupt key), SIGTERM and SIGHUP are noted by their handler
// and acted on in the program's flow; SIGFPE of an integer division is the division
// fault; SIGPIPE and SIGXFSZ are ignored, so their writes fail instead.
#include <poll.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
    while (poll(&p, 1, -1) < 0 && errno == EINTR) act_on_signals();
}

signal_procedures procedures{};

// The interrupt or request to end that the program has yet to act on; 0 while none.
volatile std::sig_atomic_t noted_signal = 0;

// Set once the program acts on an interrupt or a request to end, which must end it
// promptly: from then on a write that the handle cannot take at once (a pipe nobody
// reads, a terminal that does not take output) is given up instead of waited for.
bool ending_by_signal = false;

bool takes_output_now(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
}

// Ends the process by the signal's default action, so that its parent sees the signal.
// Async-signal-safe.
[[noreturn]] void end_by_default(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // for a signal whose default action does not end
}

// Set while a read is about to wait or waits: the handler then leaves it by waiting_read.
volatile std::sig_atomic_t in_waiting_read = 0;
sigjmp_buf waiting_read;
// The signal mask as the program started, put back after leaving a read from the handler,
// whose mask blocks every signal.
sigset_t mask_at_start;

// The handler only notes the signal; installed without SA_RESTART, it makes a read or
// write that waits fail with EINTR, and the program acts on it in its own flow.
void on_signal(int signal_number) {
    if (noted_signal != 0) {
        if (signal_number == SIGINT) _exit(255);
        end_by_default(signal_number);
    }
    noted_signal = signal_number;
    // A signal that comes after the read looked for one and before the read began to
    // wait would leave it waiting for input that may never come: the read is left here.
    if (in_waiting_read != 0) {
        in_waiting_read = 0;
        siglongjmp(waiting_read, 1);
    }
}

// A division fault must not return: the faulting instruction would run again. A SIGFPE
// that another process sent is no fault of the program and ends it as it would have.
void on_division_fault(int signal_number, siginfo_t* info, void*) {
    if (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF) procedures.division_fault();
    end_by_default(signal_number);
}

bool ignored_at_start(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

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
    if (sigsetjmp(waiting_read, 0) != 0) {
        sigprocmask(SIG_SETMASK, &mask_at_start, nullptr);
        act_on_signals();  // ends the program
    }
    for (;;) {
        in_waiting_read = 1;
        if (noted_signal != 0) {
            in_waiting_read = 0;
            act_on_signals();
        }
        ssize_t n = read(handle, buffer, size);
        in_waiting_read = 0;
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
        if (ending_by_signal && !takes_output_now(handle)) return {done, error_code::general_failure};
        ssize_t n = write(handle, bytes + done, count - done);
        if (n > 0) {
            done = static_cast<std::uint16_t>(done + n);
        } else if (n < 0 && errno == EINTR) {
            // A write that waits when a signal comes is given up for it: it waits for a
            // reader or a terminal that does not take the bytes.
            act_on_signals();
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_until_ready(handle, POLLOUT);
        } else {
            return {done, n < 0 ? error_of(errno) : error_code::disk_full};
        }
    }
    return {done, error_code::none};
}

void take_over_signals(const signal_procedures& given) {
    procedures = given;
    sigprocmask(SIG_BLOCK, nullptr, &mask_at_start);
    constexpr int noted_signals[] = {SIGINT, SIGTERM, SIGHUP};
    for (int signal_number : noted_signals)
        if (!ignored_at_start(signal_number)) install(signal_number, on_signal);
    struct sigaction fault {};
    fault.sa_sigaction = on_division_fault;
    fault.sa_flags = SA_SIGINFO;
    sigfillset(&fault.sa_mask);
    sigaction(SIGFPE, &fault, nullptr);
    install(SIGPIPE, SIG_IGN);
    install(SIGXFSZ, SIG_IGN);
}

void act_on_signals() {
    const int signal_number = noted_signal;
    if (signal_number == 0) return;
    noted_signal = 0;
    ending_by_signal = true;
    if (signal_number == SIGINT) procedures.user_break();
    procedures.termination();
    end_by_default(signal_number);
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
