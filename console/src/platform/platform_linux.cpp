// The platform layer on Linux: reads, writes and the kind of a handle; the signals, the
// stack limit and the end of the process.
//
// The signals: SIGINT (the interrupt key), SIGTERM, SIGHUP and a SIGPIPE that another
// process sent are only noted by their handler, and signal_policy.h decides what comes
// of them; a terminal that hangs up is taken as its SIGHUP. SIGFPE of an integer division
// is the division fault. The SIGPIPE of a write to a pipe that nobody reads, and SIGXFSZ,
// change nothing, so that those writes fail instead.
//
// The noted signals are held (blocked) from the first read or write of a statement to
// its end (take_signal), and for good once the program's end has begun. A read or write
// waits for its handle in ppoll, which lets them in for the wait alone, with the mask
// swapped atomically: a signal that came after the call last looked, and before it
// began to wait, ends the wait at once instead of being missed. The read or write itself
// runs with them let in too, so that a call that blocks all the same (a terminal that
// takes part of the output) is still cut short (EINTR).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

#include "platform/platform.h"
#include "platform/signal_policy.h"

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

bool signals_taken_over = false;
std::uint8_t interrupt_exit_code = 0;
sigset_t noted_set;  // SIGINT, SIGTERM, SIGHUP, SIGPIPE
sigset_t open_mask;  // the mask as the program started, which a wait lets in

// The rules live in the policy; this file holds the signals back for a statement, waits,
// and ends the process as the policy says. A signal's code is its number.
signal_policy policy;

policy_signal signal_of(int signal_number) {
    return {static_cast<std::uint8_t>(signal_number), signal_number == SIGINT};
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

// Where the program cannot act on the signal: the interrupt key exits with the code the
// program gave, a request to end ends the process by itself. Async-signal-safe.
[[noreturn]] void end_at_once(int signal_number) {
    if (signal_number == SIGINT) _exit(interrupt_exit_code);
    end_by_default(signal_number);
}

// A signal that came: noted for the program, or the end of the process (the signal
// itself cuts a wait short). `in_wait`: it came inside a call that waited.
void arrive(int signal_number, bool in_wait = false) {
    if (policy.arrive(signal_of(signal_number), in_wait) == arrival::end_at_once) end_at_once(signal_number);
}

// SIGPIPE comes from the kernel, to the process itself, when a write meets a pipe that
// nobody reads: that write fails (broken_pipe) and the program reports it. Only one that
// another process sent is a request to end.
void on_broken_pipe(int signal_number, siginfo_t* info, void*) {
    if (info->si_code <= 0 && info->si_pid != getpid()) arrive(signal_number);
}

void hold_signals() {
    if (!signals_taken_over || policy.held()) return;
    sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    policy.hold();
}

// Waits in ppoll until `fd` is ready for `events`, the noted signals let in for the wait
// alone. false: the call is given up for a signal (interrupted).
bool wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    policy.enter_wait();
    const int n = ppoll(&p, 1, nullptr, signals_taken_over ? &open_mask : nullptr);
    const int error = errno;
    policy.leave_wait();
    // An error of the handle itself (POLLNVAL, POLLERR) is left to the read or write to
    // report.
    return n >= 0 || error != EINTR;
}

bool ready_now(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & events) != 0;
}

enum class way { go, go_at_once, give_up, interrupted };

// A read in the end after a signal: the input must be there, or the process ends. A write
// goes on with what the handle takes without waiting (write_at_once): a terminal reports
// itself ready while it has room for a single byte, and a pipe for a page.
way at_once_or_end(int fd, transfer_kind kind) {
    if (kind == transfer_kind::write) return way::go_at_once;
    if (!ready_now(fd, POLLIN)) end_at_once(policy.noted().code);
    return way::go;
}

// Whether a read (POLLIN) or a write (POLLOUT) of `fd` may go on now, waiting for the
// handle as the policy allows.
way may_go_on(int fd, short events) {
    const transfer_kind kind = events == POLLIN ? transfer_kind::read : transfer_kind::write;
    for (;;) {
        switch (policy.before(kind)) {
            case transfer_rule::may_wait:
                if (wait_for(fd, events)) return way::go;
                break;
            case transfer_rule::stop: return way::interrupted;
            case transfer_rule::only_now_or_stop: return ready_now(fd, events) ? way::go : way::interrupted;
            case transfer_rule::only_now_or_give_up: return ready_now(fd, events) ? way::go : way::give_up;
            case transfer_rule::only_now_or_end: return at_once_or_end(fd, kind);
        }
    }
}

// The write of the end after a signal: the handle is non-blocking for this one call, and
// what it does not take at once ends the process. The signals stay held; the flags are
// the handle's as before when the process ends.
ssize_t write_at_once(int fd, const std::uint8_t* bytes, std::size_t count) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = write(fd, bytes, count);
    const int error = errno;
    if (flags >= 0) fcntl(fd, F_SETFL, flags);
    if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK)) end_at_once(policy.noted().code);
    errno = error;
    return n;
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
    const bool noted_before = !policy.noted().none();
    sigprocmask(SIG_SETMASK, &open_mask, nullptr);
    const bool came_in = !noted_before && !policy.noted().none();
    const ssize_t n = came_in ? -1 : call();
    const int error = came_in ? EINTR : errno;
    sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    errno = error;
    return n;
}

// A terminal whose other side has gone (its window closed, the line dropped): reads
// give EIO or the end of the input and writes EIO, and the shell passes SIGHUP on only
// later, if at all. A typed Ctrl-D leaves the terminal as it was.
// A terminal answers EIO once it has hung up; a pseudo-terminal whose other side has
// just closed reports POLLHUP while it still answers. (A pipe reports POLLHUP at its end
// too, but is no terminal.)
bool hung_up(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return errno == EIO;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

// A hung-up terminal ends the program as the SIGHUP that comes with it does, as one that
// came in the wait (the call stops); where SIGHUP is ignored, the reads meet the end of
// the input and the writes fail.
// The call's errno is kept for its report when the terminal has not hung up.
bool takes_a_hang_up(int fd) {
    const int error = errno;
    const bool taken = sigismember(&noted_set, SIGHUP) && hung_up(fd);
    errno = error;
    if (taken) arrive(SIGHUP, true);
    return taken;
}

// A call cut short, or a handle left non-blocking by whoever started the program: the
// next round waits, or stops for the signal.
bool passing(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

ssize_t write_once(int fd, const std::uint8_t* bytes, std::size_t count, way w) {
    if (w == way::go_at_once) return write_at_once(fd, bytes, count);
    return with_signals_let_in([&] { return write(fd, bytes, count); });
}

// A real division fault, or a SIGFPE that the process raised itself, as the division
// helper of some processors does for a zero divisor (armhf: raise, SI_TKILL from its own
// process), runs the program's end in place of the division. One that another process
// sent is no fault of the program and ends it as it would have.
void (*division_fault_end)() = nullptr;

bool a_division_fault(const siginfo_t* info) {
    if (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF) return true;
    return (info->si_code == SI_TKILL || info->si_code == SI_USER) && info->si_pid == getpid();
}

void on_division_fault(int signal_number, siginfo_t* info, void*) {
    if (a_division_fault(info)) division_fault_end();
    end_by_default(signal_number);
}

bool ignored_at_start(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// Installed without SA_RESTART, so that a call that waits is cut short (EINTR).
void install(int signal_number, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void ignore(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void on_noted_signal(int signal_number, siginfo_t*, void*) { arrive(signal_number); }

}  // namespace

handle_kind query_handle(std::uint16_t handle) {
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode)) return handle_kind::file;
    return isatty(handle) ? handle_kind::terminal : handle_kind::device;
}

transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size) {
    hold_signals();
    for (;;) {
        if (may_go_on(handle, POLLIN) != way::go) return {0, error_code::none, true};
        ssize_t n = with_signals_let_in([&] { return read(handle, buffer, size); });
        if (n > 0) return {static_cast<std::uint16_t>(n), error_code::none};
        // A pseudo-terminal whose other side has just closed reads EIO, then the end.
        if ((n == 0 || errno == EIO) && takes_a_hang_up(handle)) return {0, error_code::none, true};
        if (n == 0) return {0, error_code::none};
        if (!passing(errno)) return {0, error_of(errno)};
    }
}

transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    hold_signals();
    std::uint16_t done = 0;
    while (done < count) {
        const way w = may_go_on(handle, POLLOUT);
        if (w == way::interrupted) return {done, error_code::none, true};
        if (w == way::give_up) return {done, error_code::general_failure};
        const ssize_t n = write_once(handle, bytes + done, static_cast<std::size_t>(count - done), w);
        if (n > 0) {
            done = static_cast<std::uint16_t>(done + n);
            continue;
        }
        if (n < 0 && errno == EIO && takes_a_hang_up(handle)) return {done, error_code::none, true};
        if (n == 0) return {done, error_code::disk_full};
        if (!passing(errno)) return {done, error_of(errno)};
    }
    return {done, error_code::none};
}

void take_over_signals(std::uint8_t exit_code_of_interrupt) {
    interrupt_exit_code = exit_code_of_interrupt;
    sigprocmask(SIG_BLOCK, nullptr, &open_mask);
    sigemptyset(&noted_set);
    constexpr int noted_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    for (int signal_number : noted_signals) {
        if (ignored_at_start(signal_number)) continue;
        sigaddset(&noted_set, signal_number);
        install(signal_number, signal_number == SIGPIPE ? on_broken_pipe : on_noted_signal);
    }
    if (!sigismember(&noted_set, SIGPIPE)) ignore(SIGPIPE);
    ignore(SIGXFSZ);
    signals_taken_over = true;
}

host_signal take_signal() {
    if (policy.ending()) return host_signal::none;
    // Nothing came during the statement: the signals are let in again, and one that came
    // while they were held arrives now, the first noted and the rest dropped (they are
    // still held while the handlers run).
    if (policy.held() && policy.noted().none()) {
        sigprocmask(SIG_SETMASK, &open_mask, nullptr);
        if (policy.noted().none()) {
            policy.release();
            return host_signal::none;
        }
        sigprocmask(SIG_BLOCK, &noted_set, nullptr);
    }
    if (policy.noted().none()) return host_signal::none;
    hold_signals();
    const policy_signal taken = policy.take();
    if (taken.none()) return host_signal::none;
    return taken.interrupt ? host_signal::interrupt_key : host_signal::request_to_end;
}

void begin_end() {
    hold_signals();
    policy.begin_end();
}

void end_by_request() {
    const policy_signal taken = policy.taken();
    end_by_default(taken.none() ? SIGTERM : taken.code);
}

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
    sigaddset(&fault.sa_mask, SIGPIPE);
    sigaction(SIGFPE, &fault, nullptr);
}

namespace {

void (*normal_exit_end)(std::uint8_t) = nullptr;

void on_normal_exit(int status, void*) { normal_exit_end(static_cast<std::uint8_t>(status)); }

}  // namespace

void take_over_normal_exit(void (*at_exit)(std::uint8_t status)) {
    normal_exit_end = at_exit;
    on_exit(on_normal_exit, nullptr);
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
