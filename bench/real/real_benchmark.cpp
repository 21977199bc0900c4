// The cost of one Real6 operation, over a table of seeded operands of moderate size, so
// that the common paths (no zero, no overflow) are the ones measured.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>

#include "console/checked.h"
#include "console/real6.h"
#include "console/real_functions.h"

namespace {

using console::Real6;

constexpr std::size_t table_size = 1024;  // a power of two, for the index mask

struct operand_table {
    Real6 values[table_size];

    // Exponent bytes from low to high inclusive, random fraction and sign.
    operand_table(int low, int high, bool positive, std::uint64_t seed) {
        std::mt19937_64 engine(seed);
        std::uniform_int_distribution<int> exponent(low, high);
        for (Real6& x : values) {
            const std::uint64_t bits = engine();
            const auto e = static_cast<std::uint8_t>(exponent(engine));
            x = Real6{(bits & 0xFF'FFFF'FFFF) << 8 | e};
            if (positive) x.word &= ~(std::uint64_t{1} << 47);
        }
    }
    Real6 operator[](std::size_t i) const { return values[i & (table_size - 1)]; }
};

const operand_table moderate(100, 160, false, 1);
const operand_table other(100, 160, false, 2);
const operand_table positive(1, 255, true, 3);
const operand_table angles(110, 136, false, 4);  // up to about 256 radians

template <class Operation>
void over_pairs(benchmark::State& state, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(moderate[i], other[i + 7]));
        ++i;
    }
}

template <class Operation>
void over(benchmark::State& state, const operand_table& table, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(table[i]));
        ++i;
    }
}

// The loop, the operand loads and the result store alone, for reading the others.
void harness(benchmark::State& s) { over_pairs(s, [](Real6 x, Real6) { return x; }); }
void add(benchmark::State& s) { over_pairs(s, console::real_add_core); }
void sub(benchmark::State& s) { over_pairs(s, console::real_sub_core); }
void mul(benchmark::State& s) { over_pairs(s, console::real_mul_core); }
void div(benchmark::State& s) { over_pairs(s, console::real_div_core); }
void checked_add(benchmark::State& s) { over_pairs(s, [](Real6 x, Real6 y) { return console::real_add(x, y); }); }
void compare(benchmark::State& s) { over_pairs(s, console::real_compare); }
void from_integer(benchmark::State& s) {
    std::uint32_t n = 1;
    for (auto _ : s) {
        benchmark::DoNotOptimize(console::real_from_integer(static_cast<std::int32_t>(n)));
        n = n * 1103515245u + 12345u;
    }
}
void sqrt(benchmark::State& s) { over(s, positive, [](Real6 x) { return console::real_sqrt(x); }); }
void sin(benchmark::State& s) { over(s, angles, console::real_sin); }
void cos(benchmark::State& s) { over(s, angles, console::real_cos); }
void round(benchmark::State& s) { over(s, moderate, console::real_round_core); }

BENCHMARK(harness);
BENCHMARK(add);
BENCHMARK(sub);
BENCHMARK(mul);
BENCHMARK(div);
BENCHMARK(checked_add);
BENCHMARK(compare);
BENCHMARK(from_integer);
BENCHMARK(round);
BENCHMARK(sqrt);
BENCHMARK(sin);
BENCHMARK(cos);

}  // namespace
