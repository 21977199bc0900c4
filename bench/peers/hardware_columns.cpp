// The hardware's columns: host double, each operation a call that the compiler may not
// inline, as a library routine would be; x87 long double through the C library's sinl,
// cosl and sqrtl; and the C++ library's fastest text conversions of a double,
// std::to_chars (scientific, 11 significant digits, as the real's 17-character form) and
// std::from_chars, on the same values and tokens as the Real6 column.
#include <charconv>
#include <cmath>
#include <cstring>

#include "measure.h"
#include "operands.h"

namespace peers {

namespace {

[[gnu::noinline]] double double_add(double x, double y) { return x + y; }
[[gnu::noinline]] double double_sub(double x, double y) { return x - y; }
[[gnu::noinline]] double double_mul(double x, double y) { return x * y; }
[[gnu::noinline]] double double_div(double x, double y) { return x / y; }
[[gnu::noinline]] double double_sqrt(double x) { return std::sqrt(x); }
[[gnu::noinline]] double double_from_integer(std::int32_t n) { return static_cast<double>(n); }
// std::lround takes halves away from zero whatever the rounding mode. The rounded table's exponent
// bytes end at 159, which as_double scales to magnitudes below 2^31, so the result fits a long of
// 32 bits too.
[[gnu::noinline]] long double_round(double x) { return std::lround(x); }

[[gnu::noinline]] long double x87_add(long double x, long double y) { return x + y; }
[[gnu::noinline]] long double x87_sub(long double x, long double y) { return x - y; }
[[gnu::noinline]] long double x87_mul(long double x, long double y) { return x * y; }
[[gnu::noinline]] long double x87_div(long double x, long double y) { return x / y; }
[[gnu::noinline]] long double x87_sqrt(long double x) { return sqrtl(x); }

// One template serves both hardware columns. as_double yields a double in either case, and
// widening it to long double is exact, so the two columns work on equal values.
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

}  // namespace

void register_hardware() {
    // The three statics outlive this function, which only registers the benchmarks; the lambdas
    // run later and refer to them without a capture.
    static const operand_set& o = operands();
    static const hardware_tables<double> d(o);
    static const hardware_tables<long double> x(o);

    const std::string c = double_column;
    add_both(c, "add", [](std::size_t i) { return double_add(d.left[i], d.right[wrap(i + 7)]); });
    add_both(c, "sub", [](std::size_t i) { return double_sub(d.left[i], d.right[wrap(i + 7)]); });
    add_both(c, "mul", [](std::size_t i) { return double_mul(d.left[i], d.right[wrap(i + 7)]); });
    add_both(c, "div", [](std::size_t i) { return double_div(d.left[i], d.right[wrap(i + 7)]); });
    add_both(c, "sqrt", [](std::size_t i) { return double_sqrt(d.roots[i]); });
    // No wrapper here or for cos: the library function is itself the call being measured.
    add_both(c, "sin", [](std::size_t i) { return std::sin(d.angles[i]); });
    add_both(c, "cos", [](std::size_t i) { return std::cos(d.angles[i]); });
    add_throughput(c, "from_integer", [](std::size_t i) { return double_from_integer(o.integers[i]); });
    add_throughput(c, "round", [](std::size_t i) { return double_round(d.rounded[i]); });
    add_both(c, "to_text", [](std::size_t i) {
        char text[32];
        // Precision 10 means ten digits after the point, eleven in all. The longest form, with a
        // minus sign and a three-digit exponent, is 18 characters, so the 32-byte buffer cannot
        // run out and the error code is not looked at.
        const char* end = std::to_chars(text, text + sizeof text, d.printed[i], std::chars_format::scientific, 10).ptr;
        // Makes the compiler treat the whole buffer as read, so the digits must really be written
        // and not just the one used below.
        benchmark::DoNotOptimize(text);
        // The length plus the last character makes the next index in latency mode wait on both.
        // The text 3.1415926536e+00 gives 16 + 48 = 64. std::to_chars writes no terminator, so the
        // end pointer is the only mark of the length.
        return (end - text) + end[-1];
    });
    static std::size_t lengths[typed_token_count];
    // Measured before any benchmark runs, so that the timed conversion does not include a strlen.
    for (std::size_t k = 0; k < typed_token_count; ++k) lengths[k] = std::strlen(typed_tokens[k]);
    add_both(c, "from_text", [](std::size_t i) {
        // There are 16 tokens and 1024 indices, so a full round of the index uses each token 64
        // times.
        const std::size_t k = i % typed_token_count;
        double value = 0;
        // std::from_chars takes neither leading blanks nor a plus sign in front of the number; the
        // tokens have neither. A token it could not parse would leave value at 0.
        std::from_chars(typed_tokens[k], typed_tokens[k] + lengths[k], value);
        return value;
    });

    const std::string l = long_double_column;
    add_both(l, "add", [](std::size_t i) { return x87_add(x.left[i], x.right[wrap(i + 7)]); });
    add_both(l, "sub", [](std::size_t i) { return x87_sub(x.left[i], x.right[wrap(i + 7)]); });
    add_both(l, "mul", [](std::size_t i) { return x87_mul(x.left[i], x.right[wrap(i + 7)]); });
    add_both(l, "div", [](std::size_t i) { return x87_div(x.left[i], x.right[wrap(i + 7)]); });
    add_both(l, "sqrt", [](std::size_t i) { return x87_sqrt(x.roots[i]); });
    add_both(l, "sin", [](std::size_t i) { return sinl(x.angles[i]); });
    add_both(l, "cos", [](std::size_t i) { return cosl(x.angles[i]); });
}

}  // namespace peers
