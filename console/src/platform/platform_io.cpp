// Reads, writes and the character-device test on Linux handles.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/cp866.h"
#include "platform/platform.h"

namespace console::platform {

namespace {

// Terminal whose user ended the input with Ctrl-D; -1 while none has.
int ended_terminal = -1;

// A handle left non-blocking by whoever started the program is waited for, not failed.
void wait_until_ready(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

handle_kind query_handle(std::uint16_t handle) {
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode)) return handle_kind::file;
    return isatty(handle) ? handle_kind::terminal : handle_kind::device;
}

transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size) {
    if (handle == ended_terminal) return {0, 0};
    for (;;) {
        ssize_t n = read(handle, buffer, size);
        if (n > 0) return {static_cast<std::uint16_t>(n), 0};
        if (n == 0) {
            if (isatty(handle)) ended_terminal = handle;
            return {0, 0};
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_ready(handle, POLLIN);
            continue;
        }
        return {0, error_number(errno)};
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
            return {done, n < 0 ? error_number(errno) : std::uint16_t{101}};
        }
    }
    return {done, 0};
}

transfer write_terminal(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    // A CP866 byte takes at most three bytes of UTF-8; a hand-over is at most 128 bytes,
    // and longer counts go out in pieces of that size.
    constexpr std::uint16_t piece = 128;
    std::uint8_t utf8[3 * piece];
    std::uint16_t done = 0;
    while (done < count) {
        std::uint16_t take = count - done < piece ? static_cast<std::uint16_t>(count - done) : piece;
        std::uint16_t length = 0;
        for (std::uint16_t i = 0; i < take; ++i) {
            std::uint8_t byte = bytes[done + i];
            if (byte < 0x80) {
                utf8[length++] = byte;
                continue;
            }
            char32_t c = cp866_upper_half[byte - 0x80];
            if (c < 0x800) {
                utf8[length++] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
            } else {
                utf8[length++] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
                utf8[length++] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
            }
            utf8[length++] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        }
        transfer t = write_handle(handle, utf8, length);
        if (t.error != 0) return {done, t.error};
        done = static_cast<std::uint16_t>(done + take);
    }
    return {done, 0};
}

std::uint16_t close_handle(std::uint16_t handle) {
    // A close interrupted by a signal has released the handle all the same on Linux;
    // retrying could close a handle opened meanwhile.
    if (close(handle) != 0 && errno != EINTR) return error_number(errno);
    return 0;
}

}  // namespace console::platform
