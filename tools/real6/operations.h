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

// The entry of that name, or null.
const operation* find_operation(std::string_view name);

// The most tokens a line may hold: an operation and its operands, the longest entry
// having three.
inline constexpr std::size_t token_limit = 4;

// Runs the line's first token as an operation on the rest, or explains why it cannot.
// `tokens` holds the first of the line's `count` tokens (at least one), all of them when
// there are no more than it can hold.
void run_line(std::span<const std::string_view> tokens, std::size_t count, answer& out);

}  // namespace real6_tool
