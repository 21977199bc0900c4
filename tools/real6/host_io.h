// The few calls of the tool on its standard handles that differ between hosts: one read,
// one write, and the wait on a handle that whoever started the tool left non-blocking.
#pragma once

#include <sys/types.h>

#include <cstddef>

#if defined(_WIN32)
#include <io.h>

namespace real6_tool {
// The C library of Windows counts in unsigned int.
inline ssize_t read_some(int fd, void* bytes, std::size_t size) {
    return _read(fd, bytes, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
inline ssize_t write_some(int fd, const void* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
// It reads and writes its standard handles blocking: a call never fails for want of data
// or room, so there is nothing to wait for.
inline void wait_until_readable(int) {}
inline void wait_until_writable(int) {}
}  // namespace real6_tool
#else
#include <poll.h>
#include <unistd.h>

namespace real6_tool {
inline ssize_t read_some(int fd, void* bytes, std::size_t size) { return read(fd, bytes, size); }
inline ssize_t write_some(int fd, const void* bytes, std::size_t size) { return write(fd, bytes, size); }
inline void wait_until_readable(int fd) {
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, -1);
}
inline void wait_until_writable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    poll(&ready, 1, -1);
}
}  // namespace real6_tool
#endif
