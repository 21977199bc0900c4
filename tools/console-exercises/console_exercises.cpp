// console-exercises: lists the exercise programs, or runs the one named, in place of
// itself, so that its exit code, its output and a Ctrl-C are the program's own.
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "command_line.h"
#include "programs.h"

namespace {

constexpr const char* command_name = "console-exercises";

constexpr std::string_view usage =
    "Usage: console-exercises [OPTION]... [PROGRAM]\n"
    "\n"
    "Without a program, lists the exercise programs with a line on each.\n"
    "With the name of one, runs it: it asks its questions in Russian on the terminal\n"
    "and ends with its own exit code (see console-exercises(1)).\n"
    "\n"
    "  -l, --list     the names of the programs only, one a line\n"
    "  -h, --help     this text, then exit\n"
    "      --version  the version, then exit\n"
    "\n"
    "Exit status: the program's own; 2 for a wrong option, an unknown program or\n"
    "an operand too many; 126 or 127 when the program cannot be started; 1 when\n"
    "this command's own output cannot be written.\n";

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
    return command_line::finish_output(command_name);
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
    std::fputs("console-exercises: cannot run ", stderr);
    command_line::print_visible(stderr, path);
    std::fprintf(stderr, ": %s\n", std::strerror(failure));
    // As a shell reports a command it cannot find or cannot start.
    return failure == ENOENT ? 127 : 126;
}

}  // namespace

int main(int argc, char** argv) {
    static const option options[] = {
        {"list", no_argument, nullptr, 'l'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},
        {nullptr, 0, nullptr, 0},
    };
    // The wrong options are reported by command_line::option_error, with the typed text
    // shown visibly.
    opterr = 0;
    bool names_only = false;
    // "+": the options end at the program's name (or at "--").
    for (int read_at = optind, choice; (choice = getopt_long(argc, argv, "+lh", options, nullptr)) != -1;
         read_at = optind) {
        switch (choice) {
            case 'l': names_only = true; break;
            case 'h': return command_line::print_help(command_name, usage);
            case 'v': return command_line::print_version(command_name);
            default: return command_line::option_error(command_name, argv[read_at], options);
        }
    }
    if (optind < argc - 1 || (names_only && optind < argc)) {
        command_line::report_quoted(command_name, "extra operand ", argv[names_only ? optind : optind + 1], "");
        return command_line::usage_error(command_name);
    }
    if (optind == argc) return list_programs(names_only);
    const program_entry* entry = find_program(argv[optind]);
    if (entry == nullptr) {
        command_line::report_quoted(command_name, "no program named ", argv[optind],
                                    "; 'console-exercises' lists them");
        return command_line::exit_usage;
    }
    return run_program(*entry, argv + optind);
}
