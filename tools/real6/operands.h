// Reading the operands of a real6 line: a Real6 as 12 hexadecimal digits in storage
// order, an integer in signed decimal. Each reader puts the reason for a bad operand
// into the answer and returns false.
#pragma once

#include <cstdint>
#include <string_view>

#include "answer.h"
#include "console/real6.h"

namespace real6_tool {

bool read_real(std::string_view token, console::Real6& x, answer& out);
bool read_int32(std::string_view token, std::int32_t& n, answer& out);

}  // namespace real6_tool
