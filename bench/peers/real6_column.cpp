// The Real6 column: each operation called as the programs call it, through the shared
// library and its public headers.
#include <cstring>

#include "call_floor.h"
// The raising forms; a library installed from before they moved there declares them in
// real6.h, and the benchmark measures such an install too (BENCHMARK_PREFIX).
#if __has_include("console/checked.h")
#include "console/checked.h"
#endif
#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "measure.h"
#include "operands.h"

namespace peers {

namespace {

using namespace console;

std::uint8_t token_length(std::size_t k) { return static_cast<std::uint8_t>(std::strlen(typed_tokens[k])); }

}  // namespace

void register_real6() {
    static const operand_set& o = operands();
    const std::string c = real_column;
    add_both(c, "loop", [](std::size_t i) { return o.left[i]; });
    add_both(c, "call_floor", [](std::size_t i) { return first_operand(o.left[i], o.right[wrap(i + 7)]); });
    add_both(c, "add", [](std::size_t i) { return real_add(o.left[i], o.right[wrap(i + 7)]); });
    add_both(c, "sub", [](std::size_t i) { return real_sub(o.left[i], o.right[wrap(i + 7)]); });
    add_both(c, "mul", [](std::size_t i) { return real_mul(o.left[i], o.right[wrap(i + 7)]); });
    add_both(c, "div", [](std::size_t i) { return real_div(o.left[i], o.right[wrap(i + 7)]); });
    add_both(c, "sqrt", [](std::size_t i) { return real_sqrt(o.roots[i]); });
    add_both(c, "sin", [](std::size_t i) { return real_sin(o.angles[i]); });
    add_both(c, "cos", [](std::size_t i) { return real_cos(o.angles[i]); });
    add_throughput(c, "from_integer", [](std::size_t i) { return real_from_integer(o.integers[i]); });
    add_throughput(c, "round", [](std::size_t i) { return real_round(o.rounded[i]); });
    add_both(c, "to_text", [](std::size_t i) {
        std::uint8_t text[real_text_capacity];
        const std::uint8_t n = real_to_text(o.printed[i], -11, text);
        benchmark::DoNotOptimize(text);
        return n + text[n - 1];
    });
    static std::uint8_t lengths[typed_token_count];
    for (std::size_t k = 0; k < typed_token_count; ++k) lengths[k] = token_length(k);
    add_both(c, "from_text", [](std::size_t i) {
        const std::size_t k = i % typed_token_count;
        return text_to_real(reinterpret_cast<const std::uint8_t*>(typed_tokens[k]), lengths[k]).value;
    });
}

}  // namespace peers
