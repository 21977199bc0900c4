// A test library put in front of the C library with LD_PRELOAD: it counts the process's
// read, write and close calls, and the ppoll calls in which it waits for input, and makes
// one chosen call fail. The console library and
// the tools call these through the dynamic linker, so every call they make passes here;
// the C library's own internal calls (its stdio, the loader) do not.
//
//   FAULT_CALL   read, write, close or wait (a ppoll for input): the kind of call that fails
//   FAULT_AT     n: the n-th call of that kind fails, counted from 1
//   FAULT_ERRNO  EIO, ENOSPC, EPIPE, EBADF, EAGAIN, and the other errors a read or write
//                may meet (EPERM, EACCES, EROFS, EISDIR, ENOMEM, EDQUOT, EFBIG, ECONNRESET,
//                ENXIO, ENODEV, EINVAL): that call fails with that errno;
//                EINTR: that call and the next two of its kind (its retries) fail so;
//                short: a read or write moves at most one byte (a close fails with EIO);
//                zero: a write takes no byte and reports no error, returning 0, as a
//                device or a full disk may (a read returning 0 is the end of the input);
//                partial-EIO, partial-ENOSPC: a read or write moves half its bytes (all
//                of a single one), and the next call of its kind fails with that errno,
//                as a disk that fills up or a device that fails during a transfer;
//                interrupt: the process gets SIGINT just before that call runs, as when
//                Ctrl-C comes while the call is about to wait;
//                interrupt-ready (a wait only): the process gets SIGINT and the wait
//                reports its input ready at once without waiting, as ppoll does when a
//                pending signal meets a ready handle, while no input is there, as after
//                the interrupt key has flushed a terminal's line (the modes of a wait)
//   FAULT_OUTPUT_READY  set: every poll and ppoll of one handle for output (POLLOUT)
//                reports it ready at once, as a terminal does while it has room for a
//                single byte, so that a write of a buffer's worth then blocks in the
//                write itself (independent of FAULT_CALL)
//   FAULT_LOG    a file that receives one letter per read, write or close, r, w or c, in
//                upper case for the call that was made to fail: how many calls a run
//                makes, and whether the fault was met (both calls of a partial mode;
//                waits are not written)
//
// Without FAULT_CALL every call passes unchanged. Each call here does only
// async-signal-safe work, as the calls it stands for may come from a signal handler.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

enum call_kind { read_call, write_call, close_call, wait_call, no_call };

using read_function = ssize_t (*)(int, void*, size_t);
using write_function = ssize_t (*)(int, const void*, size_t);
using close_function = int (*)(int);
using ppoll_function = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
using poll_function = int (*)(pollfd*, nfds_t, int);

read_function real_read;
write_function real_write;
close_function real_close;
ppoll_function real_ppoll;
poll_function real_poll;
bool output_ready = false;

call_kind faulty_kind = no_call;
long fault_at = 0;
long fault_calls = 1;  // calls from fault_at on that fail
int fault_errno = 0;   // 0: a short write
bool interrupt_first = false;
bool ready_first = false;  // interrupt-ready: the chosen wait reports input without waiting
bool zero_first = false;     // the chosen write returns 0
bool partial_first = false;  // the chosen call moves half; the next one fails with fault_errno
int log_fd = -1;
long calls[4];

constexpr char log_letters[2][3] = {{'r', 'w', 'c'}, {'R', 'W', 'C'}};

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int errno_named(const char* name) {
    static const struct {
        const char* name;
        int value;
    } names[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EPIPE", EPIPE}, {"EBADF", EBADF},
                 {"EINTR", EINTR}, {"EAGAIN", EAGAIN}, {"short", 0},   {"interrupt", 0}, {"interrupt-ready", 0},
                 {"zero", 0},     {"partial-EIO", EIO}, {"partial-ENOSPC", ENOSPC},
                 {"EPERM", EPERM}, {"EACCES", EACCES}, {"EROFS", EROFS}, {"EISDIR", EISDIR},
                 {"ENOMEM", ENOMEM}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG}, {"ECONNRESET", ECONNRESET},
                 {"ENXIO", ENXIO}, {"ENODEV", ENODEV}, {"EINVAL", EINVAL}};
    for (const auto& entry : names)
        if (std::strcmp(entry.name, name) == 0) return entry.value;
    return -1;
}

__attribute__((constructor)) void load_plan() {
    real_read = next_definition<read_function>("read");
    real_write = next_definition<write_function>("write");
    real_close = next_definition<close_function>("close");
    real_ppoll = next_definition<ppoll_function>("ppoll");
    real_poll = next_definition<poll_function>("poll");
    output_ready = std::getenv("FAULT_OUTPUT_READY") != nullptr;
    if (const char* log = std::getenv("FAULT_LOG")) log_fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const char* kind = std::getenv("FAULT_CALL");
    const char* at = std::getenv("FAULT_AT");
    const char* error = std::getenv("FAULT_ERRNO");
    if (kind == nullptr || at == nullptr || error == nullptr) return;
    fault_errno = errno_named(error);
    ready_first = std::strcmp(error, "interrupt-ready") == 0;
    interrupt_first = ready_first || std::strcmp(error, "interrupt") == 0;
    zero_first = std::strcmp(error, "zero") == 0;
    partial_first = std::strncmp(error, "partial-", 8) == 0;
    fault_at = std::atol(at);
    if (fault_errno < 0 || fault_at < 1) std::abort();  // a mistake in the test, not a run
    if (std::strcmp(kind, "read") == 0) faulty_kind = read_call;
    if (std::strcmp(kind, "write") == 0) faulty_kind = write_call;
    if (std::strcmp(kind, "close") == 0) faulty_kind = close_call;
    if (std::strcmp(kind, "wait") == 0) faulty_kind = wait_call;
    // A wait has the interrupt modes alone, and interrupt-ready is a wait's.
    if (faulty_kind == no_call || (faulty_kind == wait_call && !interrupt_first) || (ready_first && faulty_kind != wait_call))
        std::abort();
    if (fault_errno == EINTR) fault_calls = 3;
    if (partial_first) fault_calls = 2;
}

// The part of a call of `size` bytes that the call is to move: all of it, or what its
// mode leaves.
size_t moved(size_t size, long n) {
    if (partial_first && n == fault_at) return size < 2 ? size : size / 2;
    if (zero_first) return 0;
    return size < 1 ? size : 1;
}

// Counts the call; true when it is to fail or to move less than asked. The chosen call of the interrupt mode does
// not fail: the signal comes first, then the call runs as it would have.
bool count(call_kind kind, long& n) {
    n = ++calls[kind];
    bool chosen = kind == faulty_kind && n >= fault_at && n < fault_at + fault_calls;
    if (log_fd >= 0 && kind != wait_call) real_write(log_fd, &log_letters[chosen][kind], 1);
    if (chosen && interrupt_first) {
        raise(SIGINT);
        return false;
    }
    return chosen;
}

}  // namespace

// The chosen call moves part of its bytes rather than failing.
bool moves_part(long n) { return fault_errno == 0 || (partial_first && n == fault_at); }

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    long n = 0;
    if (!count(read_call, n)) return real_read(fd, buffer, size);
    if (zero_first) return real_read(fd, buffer, size);  // a read of nothing is the end of the input: not this mode
    if (moves_part(n)) return real_read(fd, buffer, moved(size, n));
    errno = fault_errno;
    return -1;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    long n = 0;
    if (!count(write_call, n)) return real_write(fd, bytes, size);
    if (zero_first) return 0;
    if (moves_part(n)) return real_write(fd, bytes, moved(size, n));
    errno = fault_errno;
    return -1;
}

extern "C" int close(int fd) {
    long n = 0;
    if (!count(close_call, n)) return real_close(fd);
    // An interrupted close has released the handle on Linux all the same; so does a
    // failing one.
    real_close(fd);
    errno = fault_errno != 0 ? fault_errno : EIO;
    return -1;
}

// The C library declares the records write-only to GCC, which they are not: the caller
// asks in them what to wait for.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// FAULT_OUTPUT_READY: a wait for output alone is over at once.
bool reported_ready(pollfd* fds, nfds_t n) {
    if (!output_ready || n != 1 || fds == nullptr || fds->events != POLLOUT) return false;
    fds->revents = POLLOUT;
    return true;
}

extern "C" int poll(pollfd* fds, nfds_t n, int timeout) {
    if (reported_ready(fds, n)) return 1;
    return real_poll(fds, n, timeout);
}

extern "C" int ppoll(pollfd* fds, nfds_t n, const timespec* timeout, const sigset_t* mask) {
    if (reported_ready(fds, n)) return 1;
    const bool for_input = n == 1 && fds != nullptr && (fds->events & POLLIN) != 0;
    long counted = 0;
    if (for_input) count(wait_call, counted);
    if (for_input && ready_first && faulty_kind == wait_call && counted == fault_at) {
        fds->revents = POLLIN;
        return 1;
    }
    return real_ppoll(fds, n, timeout, mask);
}
