// The platform layer on Linux: reads, writes and the kind of a handle; the signals, the
// stack limit and the end of the process.
//
// The signals: SIGINT (the interrupt key), SIGTERM and SIGHUP are only noted by their
// handler; SIGFPE of an integer division is the division fault; SIGPIPE and SIGXFSZ are
// ignored, so their writes fail instead.
//
// The noted signals are held (blocked) from the first read or write of a statement to
// its end (take_signal), and for good once the program's end has begun. A read or write
// waits for its handle in ppoll, which lets them in for the wait alone, with the mask
// swapped atomically: a signal that came after the call last looked, and before it
// began to wait, ends the wait at once instead of being missed. The read or write itself
// runs with them let in too, so that a call that blocks all the same (a terminal that
// takes part of the output) is still cut short (EINTR).
#include <poll.h>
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

bool signals_taken_over = false;
std::uint8_t interrupt_exit_code = 0;
sigset_t noted_set;  // SIGINT, SIGTERM, SIGHUP
sigset_t open_mask;  // the mask as the program started, which a wait lets in

// The first signal that came since the program last took one; 0 while none.
volatile std::sig_atomic_t noted_signal = 0;
// The signal that the program took and ends by; 0 while it took none.
int taken_signal = 0;
// Set by begin_end: a signal while the end waits ends the process at once.
volatile std::sig_atomic_t ending = 0;
// The noted signals are blocked by the layer: in a statement's reads and writes, or in
// the end. While they are, a second signal never ends the process, as the program will
// act on the first without waiting.
volatile std::sig_atomic_t held = 0;
// Set while the program's thread waits in ppoll, the one place where held signals come in.
volatile std::sig_atomic_t in_wait = 0;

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

// Where the program cannot act on the signal: the interrupt key exits with the code the
// program gave, a request to end ends the process by itself. Async-signal-safe.
[[noreturn]] void end_at_once(int signal_number) {
    if (signal_number == SIGINT) _exit(interrupt_exit_code);
    end_by_default(signal_number);
}

// The handler only notes the signal, but for the two cases where the program cannot act
// on it: its end waits (only ppoll lets a signal in then), or a signal was noted already
// while the program computes with the signals let in, outside any statement, where it
// would never come to take the first. A second signal while they are held is dropped:
// the program acts on the first, as if it had come alone.
void on_signal(int signal_number) {
    if (ending != 0 && in_wait != 0) end_at_once(signal_number);
    if (noted_signal == 0) {
        noted_signal = signal_number;
        return;
    }
    if (held == 0 && ending == 0) end_at_once(signal_number);
}

void hold_signals() {
    if (!signals_taken_over || held != 0) return;
    sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    held = 1;
}

// Waits in ppoll until `fd` is ready for `events`, the noted signals let in for the wait
// alone. false: the call is given up for a signal (interrupted).
bool wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    in_wait = 1;
    const int n = ppoll(&p, 1, nullptr, signals_taken_over ? &open_mask : nullptr);
    const int error = errno;
    in_wait = 0;
    // An error of the handle itself (POLLNVAL, POLLERR) is left to the read or write to
    // report.
    return n >= 0 || error != EINTR;
}

bool ready_now(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & events) != 0;
}

enum class way { go, give_up, interrupted };

// Whether a read (POLLIN) or a write (POLLOUT) of `fd` may go on now, waiting for the
// handle if need be and the signals allow. Before the program has taken a noted signal,
// a read stops for it at once and a write goes on only with what the handle takes now.
// In a signal's end, a write gives up what the handle does not take at once. In any end,
// a signal that came before the wait ends the process instead of the wait.
way may_go_on(int fd, short events) {
    for (;;) {
        const int noted = noted_signal;
        const bool reading = events == POLLIN;
        if (ending == 0 && noted != 0) {
            if (reading || !ready_now(fd, events)) return way::interrupted;
            return way::go;
        }
        if (ending != 0 && (noted != 0 || (taken_signal != 0 && !reading))) {
            if (ready_now(fd, events)) return way::go;
            if (noted != 0) end_at_once(noted);
            return way::give_up;
        }
        if (wait_for(fd, events)) return way::go;
    }
}

// The read or write itself, with the noted signals let in, so that a call that blocks
// after all is still cut short (EINTR). A signal that came while they were held since the
// wait (ppoll reports a ready handle before a pending signal) comes in as the mask opens,
// before the call, which it then could not cut short: the interrupt key flushes the
// terminal's line, and the read would wait for a line that never comes. So the call is
// not made, as if it had been cut short.
template <typename Call>
ssize_t with_signals_let_in(Call call) {
    if (!signals_taken_over) return call();
    const bool noted_before = noted_signal != 0;
    sigprocmask(SIG_SETMASK, &open_mask, nullptr);
    const bool came_in = !noted_before && noted_signal != 0;
    const ssize_t n = came_in ? -1 : call();
    const int error = came_in ? EINTR : errno;
    sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    errno = error;
    return n;
}

// A SIGFPE that another process sent is no fault of the program and ends it as it would
// have; a real one runs the program's end in place of the faulting instruction.
void (*division_fault_end)() = nullptr;

void on_division_fault(int signal_number, siginfo_t* info, void*) {
    if (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF) division_fault_end();
    end_by_default(signal_number);
}

bool ignored_at_start(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// Installed without SA_RESTART, so that a call that waits is cut short (EINTR).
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
    hold_signals();
    for (;;) {
        if (may_go_on(handle, POLLIN) != way::go) return {0, error_code::none, true};
        ssize_t n = with_signals_let_in([&] { return read(handle, buffer, size); });
        if (n > 0) return {static_cast<std::uint16_t>(n), error_code::none};
        if (n == 0) {
            if (isatty(handle)) ended_terminal = handle;
            return {0, error_code::none};
        }
        // Cut short, or a handle left non-blocking by whoever started the program: the
        // next round waits, or stops for the signal.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {0, error_of(errno)};
    }
}

transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    hold_signals();
    std::uint16_t done = 0;
    while (done < count) {
        const way w = may_go_on(handle, POLLOUT);
        if (w == way::interrupted) return {done, error_code::none, true};
        if (w == way::give_up) return {done, error_code::general_failure};
        ssize_t n = with_signals_let_in([&] { return write(handle, bytes + done, count - done); });
        if (n > 0) {
            done = static_cast<std::uint16_t>(done + n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return {done, n < 0 ? error_of(errno) : error_code::disk_full};
        }
    }
    return {done, error_code::none};
}

void take_over_signals(std::uint8_t exit_code_of_interrupt) {
    interrupt_exit_code = exit_code_of_interrupt;
    sigprocmask(SIG_BLOCK, nullptr, &open_mask);
    sigemptyset(&noted_set);
    constexpr int noted_signals[] = {SIGINT, SIGTERM, SIGHUP};
    for (int signal_number : noted_signals) {
        if (ignored_at_start(signal_number)) continue;
        sigaddset(&noted_set, signal_number);
        install(signal_number, on_signal);
    }
    install(SIGPIPE, SIG_IGN);
    install(SIGXFSZ, SIG_IGN);
    signals_taken_over = true;
}

host_signal take_signal() {
    if (ending != 0) return host_signal::none;
    // Nothing came during the statement: the signals are let in again, and one that came
    // while they were held arrives now, the first noted and the rest dropped (held is
    // still set while the handlers run).
    if (held != 0 && noted_signal == 0) {
        sigprocmask(SIG_SETMASK, &open_mask, nullptr);
        if (noted_signal == 0) {
            held = 0;
            return host_signal::none;
        }
        sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    }
    const int signal_number = noted_signal;
    if (signal_number == 0) return host_signal::none;
    hold_signals();
    taken_signal = signal_number;
    noted_signal = 0;
    return signal_number == SIGINT ? host_signal::interrupt_key : host_signal::request_to_end;
}

void begin_end() {
    hold_signals();
    ending = 1;
}

void end_by_request() { end_by_default(taken_signal != 0 ? taken_signal : SIGTERM); }

void take_over_division_fault(void (*fault_end)()) {
    division_fault_end = fault_end;
    struct sigaction fault {};
    fault.sa_sigaction = on_division_fault;
    // SA_NODEFER: a division fault in an exit procedure of this end is one too.
    fault.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    sigaddset(&fault.sa_mask, SIGINT);
    sigaddset(&fault.sa_mask, SIGTERM);
    sigaddset(&fault.sa_mask, SIGHUP);
    sigaction(SIGFPE, &fault, nullptr);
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
