// What the project's commands share on their command line, in the GNU form: --version
// with the copyright and the licence, the line on where to report bugs that ends --help,
// and the pointer to --help after a usage error, which ends the command with status 2.
// COMMAND_LINE_VERSION and COMMAND_LINE_BUG_REPORTS come from the build.
#pragma once

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "visible_text.h"

namespace command_line {

inline constexpr int exit_usage = 2;

// Hands over what the command wrote on standard output: 0 when all of it got there,
// else 1 after a message on standard error, as GNU commands end on a write error (a full
// disk, a closed standard output).
inline int finish_output(const char* name) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: write error: %s\n", name, std::strerror(error));
    return 1;
}

// Writes `text` on standard output, then as finish_output.
inline int print(const char* name, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return finish_output(name);
}

// --help: the command's own text, then where bugs go.
inline int print_help(const char* name, std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return print(name, "\nReport bugs to: " COMMAND_LINE_BUG_REPORTS "\n");
}

// --version: the name and version, the copyright and the licence.
inline int print_version(const char* name) {
    std::printf("%s %s\n", name, COMMAND_LINE_VERSION);
    return print(name,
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

// Writes `text` on `to` with its bytes that a terminal would obey escaped (visible_text.h).
inline void print_visible(std::FILE* to, std::string_view text) {
    put_visible(text, [to](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), to); });
}

// "NAME: " and the message, with `quoted` in it between single quotes, shown visibly.
inline void report_quoted(const char* name, std::string_view before, std::string_view quoted, std::string_view after) {
    std::fprintf(stderr, "%s: %.*s'", name, static_cast<int>(before.size()), before.data());
    print_visible(stderr, quoted);
    std::fprintf(stderr, "'%.*s\n", static_cast<int>(after.size()), after.data());
}

// Reports the wrong option for which getopt_long returned '?', in GNU getopt's words but
// with the typed text shown visibly (getopt's own messages copy it raw, so the commands
// turn them off: opterr = 0). `argument` is the argument getopt_long was reading (argv at
// optind as it was before the call), `options` its table.
inline int option_error(const char* name, std::string_view argument, const option* options) {
    if (argument.substr(0, 2) != "--") {
        const char letter = static_cast<char>(optopt);
        report_quoted(name, "invalid option -- ", std::string_view(&letter, 1), "");
    } else if (optopt == 0) {
        report_quoted(name, "unrecognized option ", argument, "");
    } else {
        // A known option given an argument it does not take: named as the table has it.
        const option* known = options;
        while (known->name != nullptr && known->val != optopt) ++known;
        std::fprintf(stderr, "%s: option '--%s' doesn't allow an argument\n", name,
                     known->name != nullptr ? known->name : "");
    }
    return usage_error(name);
}

}  // namespace command_line
