// The real text form in the real6 tool: to_text X W D answers, between double quotes,
// the characters that write_real stores for X in width W with D decimals, fill spaces
// included; from_text TOKEN answers what read_real gives for that one token, or
// "error 106".
#pragma once

#include <span>
#include <string_view>

#include "answer.h"

namespace real6_tool {

void to_text(std::span<const std::string_view> operands, answer& out);
void from_text(std::span<const std::string_view> operands, answer& out);

}  // namespace real6_tool
