#include "output.h"

#include <unistd.h>

#include <cerrno>

#include "answer.h"
#include "failure.h"
#include "host_io.h"

namespace real6_tool {

namespace {

// Handed over once it holds this much, so a file receives blocks of at least 64 KiB; the
// rest of the buffer is the room of one more answer.
constexpr std::size_t block = std::size_t{1} << 16;
char buffer[block + answer::capacity + 1];
std::size_t held = 0;
bool failed = false;

}  // namespace

char* answer_room() { return buffer + held; }

bool end_answer(std::size_t length) {
    buffer[held + length] = '\n';
    held += length + 1;
    return held < block || hand_over_output();
}

bool hand_over_output() {
    if (failed) return false;
    std::size_t done = 0;
    while (done < held) {
        const ssize_t n = write_some(STDOUT_FILENO, buffer + done, held - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A handle opened without blocking: wait until it takes bytes again.
            wait_until_writable(STDOUT_FILENO);
        } else {
            // A write that takes nothing without an error would be tried for ever.
            report_failure("cannot write standard output", n < 0 ? errno : ENOSPC);
            failed = true;
            return false;
        }
    }
    held = 0;
    return true;
}

}  // namespace real6_tool
