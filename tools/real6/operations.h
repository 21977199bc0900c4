// The operations of the real6 tool: one table entry each, a name, its number of operands
// and the function that reads them and answers. A new operation is a new entry.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "answer.h"

namespace real6_tool {

struct operation {
    std::string_view name;
    std::size_t operand_count;
    // operands holds operand_count tokens; the function reads them itself, so an entry may
    // take reals, integers or any token.
    void (*run)(std::span<const std::string_view> operands, answer& out);
};

std::span<const operation> operations();

// Runs the line's first token as an operation on the rest, or explains why it cannot.
void run_line(std::span<const std::string_view> tokens, answer& out);

}  // namespace real6_tool
