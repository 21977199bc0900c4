// The pieces of random input that the random-input test and the soak both make, and how
// they read their counts from the environment.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>

namespace robustness {

using random_source = std::mt19937_64;

// The positive number in the environment variable `name`, or `otherwise`.
inline long count_setting(const char* name, long otherwise) {
    const char* setting = std::getenv(name);
    const long n = setting != nullptr ? std::atol(setting) : 0;
    return n > 0 ? n : otherwise;
}

inline std::size_t below(random_source& r, std::size_t n) { return static_cast<std::size_t>(r() % n); }

inline std::string digits(random_source& r, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += static_cast<char>('0' + below(r, 10));
    return out;
}

// One of the line ends a program reads: LF, CR LF, or a CR alone.
inline std::string line_end(random_source& r) {
    const char* ends[] = {"\n", "\r\n", "\r"};
    return ends[below(r, 3)];
}

}  // namespace robustness
