// console-exercises: lists the exercise programs, or runs the one named, in place of
// itself, so that its exit code, its output and a Ctrl-C are the program's own.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "programs.h"

namespace {

constexpr std::string_view usage =
    "Usage: console-exercises [PROGRAM]\n"
    "       console-exercises --list | --help | --version\n"
    "\n"
    "Without an argument, lists the exercise programs with a line on each.\n"
    "With the name of one, runs it: it asks its questions in Russian on the terminal\n"
    "and ends with its own exit code (see console-exercises(1)).\n"
    "\n"
    "  --list     the names of the programs only, one a line\n"
    "  --help     this text\n"
    "  --version  the version\n";

const program_entry* find_program(std::string_view name) {
    for (const program_entry& entry : programs) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

int list_programs(bool names_only) {
    for (const program_entry& entry : programs) {
        if (names_only) {
            std::printf("%s\n", entry.name);
        } else {
            std::printf("%-14s %s\n", entry.name, entry.summary);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The directory of this executable, with its final slash; empty when it is unknown.
std::size_t own_directory(char (&path)[PATH_MAX]) {
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // A path that fills the buffer may have been cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return 0;
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

bool is_directory(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Installed, the programs are in their own directory, found from this command's place;
// in the build tree they are beside it.
int run_program(const program_entry& entry, char** arguments) {
    char path[PATH_MAX];
    std::size_t directory = own_directory(path);
    if (directory == 0) {
        std::fprintf(stderr, "console-exercises: cannot find its own place: %s\n", std::strerror(errno));
        return 127;
    }
    const int installed = std::snprintf(path + directory, sizeof path - directory, "%s", CONSOLE_EXERCISES_FROM_BIN);
    if (installed > 0 && static_cast<std::size_t>(installed) < sizeof path - directory && is_directory(path)) {
        directory += static_cast<std::size_t>(installed);
        path[directory++] = '/';
    }
    const int written = std::snprintf(path + directory, sizeof path - directory, "%s", entry.name);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof path - directory) {
        std::fprintf(stderr, "console-exercises: the path of %s is too long\n", entry.name);
        return 127;
    }
    arguments[0] = const_cast<char*>(entry.name);
    execv(path, arguments);
    const int failure = errno;
    std::fprintf(stderr, "console-exercises: cannot run %s: %s\n", path, std::strerror(failure));
    // As a shell reports a command it cannot find or cannot start.
    return failure == ENOENT ? 127 : 126;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return list_programs(false);
    const std::string_view first = argv[1];
    if (first == "--list") return list_programs(true);
    if (first == "--help" || first == "-h") {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (first == "--version") {
        std::printf("console-exercises %s\n", CONSOLE_EXERCISES_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const program_entry* entry = find_program(first);
    if (entry == nullptr) {
        std::fprintf(stderr,
                     "console-exercises: no program named '%s'; 'console-exercises' lists them\n",
                     argv[1]);
        return 2;
    }
    // The program gets the arguments after its name (the exercises take none).
    return run_program(*entry, argv + 1);
}
