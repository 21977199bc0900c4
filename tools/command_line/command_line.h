// What the project's commands share on their command line, in the GNU form: --version
// with the copyright and the licence, the line on where to report bugs that ends --help,
// and the pointer to --help after a usage error, which ends the command with status 2.
// COMMAND_LINE_VERSION and COMMAND_LINE_BUG_REPORTS come from the build.
#pragma once

#include <cstdio>
#include <string_view>

namespace command_line {

inline constexpr int exit_usage = 2;

// Writes `text` on standard output: 0 when all of it got there, else 1.
inline int print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

// --help: the command's own text, then where bugs go.
inline int print_help(std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return print("\nReport bugs to: " COMMAND_LINE_BUG_REPORTS "\n");
}

// --version: the name and version, the copyright and the licence.
inline int print_version(const char* name) {
    std::printf("%s %s\n", name, COMMAND_LINE_VERSION);
    return print(
        "Copyright (C) 2026 The console exercises authors\n"
        "Licence: MIT <https://opensource.org/licenses/MIT>\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n");
}

// A wrong option or operand, after its own message on standard error.
inline int usage_error(const char* name) {
    std::fprintf(stderr, "Try '%s --help' for more information.\n", name);
    return exit_usage;
}

}  // namespace command_line
