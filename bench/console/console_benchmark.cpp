// The write and read paths of the console layer on streams whose operations do no
// system call, so the numbers are the layer's own cost.
#include <benchmark/benchmark.h>
#include <console/integer_text.h>
#include <console/stream_binding.h>
#include <console/stream_binding.h>

#include <cstring>

namespace {

using namespace console;

std::uint16_t discard(text_stream& s) {
    s.buffer_pos = 0;
    return 0;
}

void bind_to_nowhere(text_stream& s, bool device) {
    bind_stream(s, mode_output, {.in_out = discard, .flush = device ? discard : nullptr});
}

// A write statement as the programs make it: label, number, line end.
void labelled_integer(benchmark::State& state) {
    text_stream s{};
    bind_to_nowhere(s, state.range(0) != 0);
    take_io_result();
    std::int32_t value = -12345;
    for (auto _ : state) {
        write_text(s, "d="_cp866);
        write_integer(s, value++);
        end_write_line(s);
    }
    benchmark::DoNotOptimize(s.buffer_pos);
}
BENCHMARK(labelled_integer)->Arg(0)->Arg(1)->ArgName("device");

// Refills that hand out the same 128 bytes of typed lines again and again.
constexpr char typed[] = "  12345\r\n-678 9\r\n$1F\r\n32767\r\n";
std::uint16_t refill_typed(text_stream& s) {
    std::size_t n = sizeof typed - 1;
    std::memcpy(s.buffer, typed, n);
    s.buffer_pos = 0;
    s.buffer_end = static_cast<std::uint16_t>(n);
    return 0;
}

// A read statement: one integer and the rest of its line.
void read_statement(benchmark::State& state) {
    text_stream s{};
    bind_stream(s, mode_input, {.in_out = refill_typed});
    take_io_result();
    std::int32_t sum = 0;
    for (auto _ : state) {
        sum += read_integer(s);
        end_read_line(s);
    }
    benchmark::DoNotOptimize(sum);
    if (io_result != 0) state.SkipWithError("read failed");
}
BENCHMARK(read_statement);

}  // namespace
