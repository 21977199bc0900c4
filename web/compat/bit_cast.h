// Emscripten 3.1.6's C++ library has no std::bit_cast yet, while its compiler has the
// built-in that the standard one is made of. Included ahead of every source of the web
// build; with a C++ library that has it, this adds nothing.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <bit>
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
