// Speed of the real text form: write_real in the default form, real_to_text in both
// forms, and text_to_real and read_real of typical typed tokens.
#include <benchmark/benchmark.h>
#include <console/real6.h>
#include <console/real_text.h>
#include <console/stream_binding.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace console;

// Results of the kind the programs print: integers, quotients and roots of small numbers.
std::vector<Real6> typical_values() {
    // The seed is fixed, so each run formats the same values and timings can be compared.
    std::mt19937_64 random(4);
    std::vector<Real6> values;
    for (int i = 0; i < 1024; ++i) {
        Real6 a = real_from_integer(static_cast<std::int32_t>(random() % 65536) - 32768);
        // Adding 1 keeps the divisor in 1 to 1000. With a dividend of -32768 to 32767, the
        // division below can neither meet a zero divisor nor overflow, so its error code is not
        // looked at.
        Real6 b = real_from_integer(static_cast<std::int32_t>(random() % 1000) + 1);
        values.push_back(i % 4 == 0 ? a : real_div_core(a, b).value);
    }
    return values;
}

// Random bits fill all 48 bits of the word, so any sign, exponent byte and fraction can occur; the
// mask leaves the upper 16 bits zero.
std::vector<Real6> random_values() {
    std::mt19937_64 random(6);
    std::vector<Real6> values(1024);
    for (auto& v : values) v = Real6{random() & 0xFFFF'FFFF'FFFF};
    return values;
}

// Empties the buffer without writing it anywhere and returns 0, the code for no error, so no
// system call is timed.
std::uint16_t discard(text_stream& s) {
    s.buffer_pos = 0;
    return 0;
}

// `values` must hold at least 1024 elements: the mask wraps the index from 1023 back to 0.
void write_default(benchmark::State& state, const std::vector<Real6>& values) {
    text_stream out{};
    bind_stream(out, mode_output, {.in_out = discard});
    io_result = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        write_real(out, values[i++ & 1023], 17, -1);
        benchmark::ClobberMemory();
    }
}

void BM_write_real_default_typical(benchmark::State& state) { write_default(state, typical_values()); }
void BM_write_real_default_any(benchmark::State& state) { write_default(state, random_values()); }
BENCHMARK(BM_write_real_default_typical);
BENCHMARK(BM_write_real_default_any);

void BM_real_to_text_fixed_two_decimals(benchmark::State& state) {
    const std::vector<Real6> values = typical_values();
    std::uint8_t text[real_text_capacity];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(real_to_text(values[i++ & 1023], 2, text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_real_to_text_fixed_two_decimals);

// The benchmark argument indexes this table, so a new token also needs a higher upper bound in
// DenseRange, which is inclusive.
const char* const tokens[] = {"3.14159", "-2.5E-3", "12345.678", "1.4142135624E+00", "42"};

void BM_text_to_real(benchmark::State& state) {
    const std::string token = tokens[state.range(0)];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(token.data());
    const auto count = static_cast<std::uint8_t>(token.size());
    for (auto _ : state) {
        // Hides the pointer's value from the compiler, which could otherwise compute the
        // conversion once outside the loop.
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(text_to_real(bytes, count));
    }
    state.SetLabel(token);
}
BENCHMARK(BM_text_to_real)->DenseRange(0, 4);

// read_real of one typed line at a time, the line refilled whenever it is used up.
std::uint16_t refill_line(text_stream& s) {
    static const char line[] = "  3.14159\r\n";
    std::memcpy(s.buffer, line, sizeof line - 1);
    s.buffer_pos = 0;
    // The terminating null is left out: 2 blanks, 7 token bytes, CR and LF make 11.
    s.buffer_end = sizeof line - 1;
    return 0;
}

void BM_read_real_typed_line(benchmark::State& state) {
    text_stream in{};
    bind_stream(in, mode_input, {.in_out = refill_line});
    // Reads return at once while an error is pending, so a leftover code would spoil the timing.
    io_result = 0;
    for (auto _ : state) benchmark::DoNotOptimize(read_real(in));
}
BENCHMARK(BM_read_real_typed_line);

}  // namespace
