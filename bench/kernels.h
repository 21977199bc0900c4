// The kernels: one call of one operation on entry i of its operand table, for every
// side that is measured (the real type and its peers). Each returns a word of its result,
// which the driver keeps from the optimiser; all sides work on the same values
// (operands.h).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "operands.h"

namespace bench {

// Keeps a value alive and in a register or memory, so that the compiler computes it and
// does not move work out of the loop (Google Benchmark's DoNotOptimize, for the builds
// that have no Google Benchmark).
template <class T>
inline void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

extern const operand_set operand_values;

// The same operands as doubles and x87 long doubles, exact (40 bits fit both).
template <class T>
struct hardware_tables {
    table<T> left, right, roots, angles, rounded, printed;
    explicit hardware_tables(const operand_set& o)
        : left(converted<T>(o.left, as_double)),
          right(converted<T>(o.right, as_double)),
          roots(converted<T>(o.roots, as_double)),
          angles(converted<T>(o.angles, as_double)),
          rounded(converted<T>(o.rounded, as_double)),
          printed(converted<T>(o.printed, as_double)) {}
};
extern const hardware_tables<double> double_values;
extern const hardware_tables<long double> long_double_values;
extern std::uint8_t token_lengths[typed_token_count];

inline std::uint64_t word(console::Real6 x) { return x.word; }
inline std::uint64_t word(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
inline std::uint64_t word(long double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);  // the x87 significand
    return bits;
}

// The real type, called as the programs call it: through the library's public
// interface, the shared library where it is one.
namespace real6 {
using namespace console;
inline const operand_set& o = operand_values;
inline std::uint64_t loop(std::size_t i) { return word(o.left[i]); }
inline std::uint64_t add(std::size_t i) { return word(real_add_core(o.left[i], o.right[wrap(i + 7)]).value); }
inline std::uint64_t sub(std::size_t i) { return word(real_sub_core(o.left[i], o.right[wrap(i + 7)]).value); }
inline std::uint64_t mul(std::size_t i) { return word(real_mul_core(o.left[i], o.right[wrap(i + 7)]).value); }
inline std::uint64_t div(std::size_t i) { return word(real_div_core(o.left[i], o.right[wrap(i + 7)]).value); }
inline std::uint64_t sqrt(std::size_t i) { return word(real_sqrt_core(o.roots[i]).value); }
inline std::uint64_t sin(std::size_t i) { return word(real_sin(o.angles[i])); }
inline std::uint64_t cos(std::size_t i) { return word(real_cos(o.angles[i])); }
inline std::uint64_t from_integer(std::size_t i) { return word(real_from_integer(o.integers[i])); }
inline std::uint64_t round(std::size_t i) { return static_cast<std::uint64_t>(real_round_core(o.rounded[i]).value); }
inline std::uint64_t to_text(std::size_t i) {
    std::uint8_t text[real_text_capacity];
    const std::uint8_t n = real_to_text(o.printed[i], -11, text);
    keep(text);
    return n + text[n - 1];
}
inline std::uint64_t from_text(std::size_t i) {
    const std::size_t k = i % typed_token_count;
    return word(text_to_real(reinterpret_cast<const std::uint8_t*>(typed_tokens[k]), token_lengths[k]).value);
}
}  // namespace real6

// The hardware: each operation a call the compiler may not inline, as a library routine
// would be; the C library's functions; the C++ library's text conversions of a double,
// std::to_chars (scientific, 11 significant digits, as the 17-character form) and
// std::from_chars on the same tokens.
namespace hardware {
[[gnu::noinline]] inline double double_add(double x, double y) { return x + y; }
[[gnu::noinline]] inline double double_sub(double x, double y) { return x - y; }
[[gnu::noinline]] inline double double_mul(double x, double y) { return x * y; }
[[gnu::noinline]] inline double double_div(double x, double y) { return x / y; }
[[gnu::noinline]] inline double double_sqrt(double x) { return std::sqrt(x); }
[[gnu::noinline]] inline double double_from_integer(std::int32_t n) { return static_cast<double>(n); }
[[gnu::noinline]] inline long double_round(double x) { return std::lround(x); }
[[gnu::noinline]] inline long double x87_add(long double x, long double y) { return x + y; }
[[gnu::noinline]] inline long double x87_sub(long double x, long double y) { return x - y; }
[[gnu::noinline]] inline long double x87_mul(long double x, long double y) { return x * y; }
[[gnu::noinline]] inline long double x87_div(long double x, long double y) { return x / y; }
[[gnu::noinline]] inline long double x87_sqrt(long double x) { return sqrtl(x); }

inline const hardware_tables<double>& d = double_values;
inline const hardware_tables<long double>& x = long_double_values;
inline std::uint64_t add(std::size_t i) { return word(double_add(d.left[i], d.right[wrap(i + 7)])); }
inline std::uint64_t sub(std::size_t i) { return word(double_sub(d.left[i], d.right[wrap(i + 7)])); }
inline std::uint64_t mul(std::size_t i) { return word(double_mul(d.left[i], d.right[wrap(i + 7)])); }
inline std::uint64_t div(std::size_t i) { return word(double_div(d.left[i], d.right[wrap(i + 7)])); }
inline std::uint64_t sqrt(std::size_t i) { return word(double_sqrt(d.roots[i])); }
inline std::uint64_t sin(std::size_t i) { return word(std::sin(d.angles[i])); }
inline std::uint64_t cos(std::size_t i) { return word(std::cos(d.angles[i])); }
inline std::uint64_t from_integer(std::size_t i) { return word(double_from_integer(operand_values.integers[i])); }
inline std::uint64_t round(std::size_t i) { return static_cast<std::uint64_t>(double_round(d.rounded[i])); }
// The C++ library's text conversions of a double, where it has them (Emscripten's libc++
// has not).
#if defined(__cpp_lib_to_chars)
#define BENCHMARK_HAVE_TO_CHARS
inline std::uint64_t to_chars(std::size_t i) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, d.printed[i], std::chars_format::scientific, 10).ptr;
    keep(text);
    return static_cast<std::uint64_t>((end - text) + end[-1]);
}
inline std::uint64_t from_chars(std::size_t i) {
    const std::size_t k = i % typed_token_count;
    double value = 0;
    std::from_chars(typed_tokens[k], typed_tokens[k] + token_lengths[k], value);
    return word(value);
}
#endif
inline std::uint64_t x87_add_at(std::size_t i) { return word(x87_add(x.left[i], x.right[wrap(i + 7)])); }
inline std::uint64_t x87_sub_at(std::size_t i) { return word(x87_sub(x.left[i], x.right[wrap(i + 7)])); }
inline std::uint64_t x87_mul_at(std::size_t i) { return word(x87_mul(x.left[i], x.right[wrap(i + 7)])); }
inline std::uint64_t x87_div_at(std::size_t i) { return word(x87_div(x.left[i], x.right[wrap(i + 7)])); }
inline std::uint64_t x87_sqrt_at(std::size_t i) { return word(x87_sqrt(x.roots[i])); }
inline std::uint64_t x87_sin_at(std::size_t i) { return word(sinl(x.angles[i])); }
inline std::uint64_t x87_cos_at(std::size_t i) { return word(cosl(x.angles[i])); }
}  // namespace hardware

}  // namespace bench
