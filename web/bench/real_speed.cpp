// Nanoseconds per Real6 operation over 1024 varied operands, for setting WebAssembly
// beside native code: the same source built both ways (scripts/benchmark-web). Each line
// is "operation ns checksum"; the checksum folds every result's bytes, so both builds
// must print the same ones.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"

namespace {

using console::Real6;
using console::real_bytes;
using console::real_from_bytes;
using console::real_to_bytes;

constexpr int operand_count = 1024;
Real6 xs[operand_count], ys[operand_count];
std::uint8_t texts[operand_count][console::real_text_capacity];
std::uint8_t text_lengths[operand_count];

std::uint32_t seed = 12345;
std::uint32_t next() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Values from about 10^-6 to 10^6 of either sign: results stay in range.
Real6 varied(bool negative_too) {
    real_bytes b{};
    b[0] = static_cast<std::uint8_t>(129 - 20 + static_cast<int>(next() % 41));
    for (std::size_t i = 1; i < 6; ++i) b[i] = static_cast<std::uint8_t>(next());
    if (!negative_too) b[5] &= 0x7F;
    return real_from_bytes(b);
}

std::uint32_t checksum = 0;
void fold(std::uint32_t n) { checksum = checksum * 31 + n; }
// The word holds the six bytes, so folding its two halves folds every byte. Taken apart
// into bytes, the fold would cost some builds more than the operation it follows: g++ for
// Linux stores them one by one and reads them back wider, which the processor cannot
// forward from the stores.
void fold(Real6 x) {
    fold(static_cast<std::uint32_t>(x.word));
    fold(static_cast<std::uint32_t>(x.word >> 32));
}

// Runs the body over all operands until 0.2 s have passed; ns per operation.
template <class Body>
double time_per_operation(Body body) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long operations = 0;
    std::chrono::duration<double> elapsed{};
    do {
        for (int i = 0; i < operand_count; ++i) body(i);
        operations += operand_count;
        elapsed = clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() * 1e9 / static_cast<double>(operations);
}

template <class Body>
void report(const char* name, Body body) {
    checksum = 0;
    for (int i = 0; i < operand_count; ++i) body(i);  // the checksum of one pass
    const std::uint32_t one_pass = checksum;
    const double ns = time_per_operation(body);
    std::printf("%s %.2f %08X\n", name, ns, static_cast<unsigned>(one_pass));
}

}  // namespace

int main() {
    for (int i = 0; i < operand_count; ++i) {
        xs[i] = varied(true);
        ys[i] = varied(true);
        text_lengths[i] = console::real_to_text(xs[i], static_cast<std::int16_t>(-11 + static_cast<int>(i % 12)), texts[i]);
    }
    report("real_add", [](int i) { fold(console::real_add_core(xs[i], ys[i]).value); });
    report("real_sub", [](int i) { fold(console::real_sub_core(xs[i], ys[i]).value); });
    report("real_mul", [](int i) { fold(console::real_mul_core(xs[i], ys[i]).value); });
    report("real_div", [](int i) { fold(console::real_div_core(xs[i], ys[i]).value); });
    report("real_sqrt", [](int i) { fold(console::real_sqrt_core(ys[i]).value); });
    report("real_sin", [](int i) { fold(console::real_sin(xs[i])); });
    report("real_cos", [](int i) { fold(console::real_cos(xs[i])); });
    report("real_from_integer", [](int) { fold(console::real_from_integer(static_cast<std::int32_t>(next()))); });
    report("real_round", [](int i) { fold(static_cast<std::uint32_t>(console::real_round_core(xs[i]).value)); });
    report("real_to_text", [](int i) {
        std::uint8_t text[console::real_text_capacity];
        fold(console::real_to_text(xs[i], -10, text));
    });
    report("text_to_real", [](int i) { fold(console::text_to_real(texts[i], text_lengths[i]).value); });
    return 0;
}
