// Real6 values the tests name: the ends of the range and a few small numbers.
#pragma once

#include "console/real6.h"
#include "exact.h"

namespace real_test {

inline const console::Real6 zero{};
inline const console::Real6 half = bytes("80 00 00 00 00 00");
inline const console::Real6 one = bytes("81 00 00 00 00 00");
inline const console::Real6 minus_one = bytes("81 00 00 00 00 80");
inline const console::Real6 two = bytes("82 00 00 00 00 00");
inline const console::Real6 largest = bytes("FF FF FF FF FF 7F");
inline const console::Real6 minus_largest = bytes("FF FF FF FF FF FF");
inline const console::Real6 smallest = bytes("01 00 00 00 00 00");

}  // namespace real_test
