// The tool reading operations from standard input, one a line.
//
// A line ends at LF, at CR, or at CR LF; tokens are separated by spaces, tabs, vertical
// tabs and form feeds; a line without a token is skipped. A line of more than line_limit
// bytes (its line end not counted) is answered "bad input: line too long" and the rest
// of it is skipped, so memory does not grow with the input. Each answer is handed over
// at the latest before the tool next reads its input.
#pragma once

#include <cstddef>

namespace real6_tool {

inline constexpr std::size_t line_limit = 4096;

// Answers every line to the end of the input; returns the exit status (failure.h).
int run_lines();

}  // namespace real6_tool
