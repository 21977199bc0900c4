// How the real6 tool ends, and the report of a failed read or write.
#pragma once

#include <string_view>

namespace real6_tool {

inline constexpr int exit_answered = 0;   // every answer written (bad input included, reading lines)
inline constexpr int exit_bad_input = 1;  // the one operation given as arguments was bad input
inline constexpr int exit_io_failure = 2;  // reading standard input or writing standard output failed

// Writes "real6: " `what` ": " and the reason for errno `error` as one line on standard
// error.
void report_failure(const char* what, int error);

// Writes "real6: " and `text` as one line on standard error.
void report_line(std::string_view text);

}  // namespace real6_tool
