#include "failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host_io.h"

namespace real6_tool {

void report_line(std::string_view text) {
    const std::string line = "real6: " + std::string(text) + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = write_some(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            // The tool is ending: a report that cannot be written has nowhere else to go.
            return;
        }
    }
}

void report_failure(const char* what, int error) {
    report_line(std::string(what) + ": " + std::strerror(error));
}

}  // namespace real6_tool
