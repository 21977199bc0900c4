#include "failure.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "host_io.h"

namespace real6_tool {

void report_failure(const char* what, int error) {
    const std::string line = std::string("real6: ") + what + ": " + std::strerror(error) + "\n";
    // The tool is ending: a report that cannot be written has nowhere else to go.
    [[maybe_unused]] const ssize_t written = write_some(STDERR_FILENO, line.data(), line.size());
}

}  // namespace real6_tool
