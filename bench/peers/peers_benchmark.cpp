// Real6 side by side with its two peers in one run: host double (the hardware's limit)
// and, when it was found at build time, MPFR at 40 bits rounding to nearest (the software
// peer). Every column runs the same operation over the same varied operands; with
// --table=FILE the medians, their ratios and the targets go to FILE as a Markdown table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifdef PEERS_HAVE_MPFR
#include <mpfr.h>
#endif

#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "console/stream_binding.h"
#include "call_floor.h"
#include "operands.h"
#include "report.h"

namespace peers {

const operand_set& operands() {
    static const operand_set set;
    return set;
}

}  // namespace peers

namespace {

using peers::table;
using peers::wrap;

// ---- How a column runs an operation ----

template <class T, class Operation>
void over_pairs(benchmark::State& state, const table<T>& left, const table<T>& right, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(left[wrap(i)], right[wrap(i + 7)]));
        ++i;
    }
}

template <class T, class Operation>
void over(benchmark::State& state, const table<T>& values, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(values[wrap(i)]));
        ++i;
    }
}

template <class Operation>
void over_tokens(benchmark::State& state, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(i % peers::typed_token_count));
        ++i;
    }
}

void add(const std::string& column, const char* operation, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark((column + "/" + operation).c_str(), run)->Unit(benchmark::kNanosecond);
}

// ---- Real6, as the programs call it ----

using namespace console;

const peers::operand_set& ops = peers::operands();

// A stream of the programs' kind whose hand-over only empties the buffer: write_real's
// whole work, into memory.
std::uint16_t discard(text_stream& stream) {
    stream.buffer_pos = 0;
    return 0;
}

text_stream& memory_stream() {
    // Bound in place: the record's buffer pointer names its own bytes.
    static text_stream stream;
    static const bool bound = (bind_stream(stream, mode_output, {.in_out = discard}), true);
    (void)bound;
    return stream;
}

std::uint8_t token_length(std::size_t k) { return static_cast<std::uint8_t>(std::strlen(peers::typed_tokens[k])); }

void register_real() {
    const std::string c = peers::real_column;
    add(c, "loop", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, [](Real6 x, Real6) { return x; }); });
    add(c, "call_floor", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, peers::first_operand); });
    add(c, "real_add", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, [](Real6 x, Real6 y) { return real_add(x, y); }); });
    add(c, "real_sub", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, [](Real6 x, Real6 y) { return real_sub(x, y); }); });
    add(c, "real_mul", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, [](Real6 x, Real6 y) { return real_mul(x, y); }); });
    add(c, "real_div", [](benchmark::State& s) { over_pairs(s, ops.left, ops.right, [](Real6 x, Real6 y) { return real_div(x, y); }); });
    add(c, "real_sqrt", [](benchmark::State& s) { over(s, ops.roots, [](Real6 x) { return real_sqrt(x); }); });
    add(c, "real_sin", [](benchmark::State& s) { over(s, ops.angles, real_sin); });
    add(c, "real_cos", [](benchmark::State& s) { over(s, ops.angles, real_cos); });
    add(c, "real_from_integer", [](benchmark::State& s) { over(s, ops.integers, real_from_integer); });
    add(c, "real_round", [](benchmark::State& s) { over(s, ops.rounded, [](Real6 x) { return real_round(x); }); });
    add(c, "write_real", [](benchmark::State& s) {
        text_stream& out = memory_stream();
        io_result = 0;
        over(s, ops.printed, [&out](Real6 x) {
            write_real(out, x, 17, -1);
            return out.buffer_pos;
        });
    });
    add(c, "text_to_real", [](benchmark::State& s) {
        std::uint8_t lengths[peers::typed_token_count];
        for (std::size_t k = 0; k < peers::typed_token_count; ++k) lengths[k] = token_length(k);
        over_tokens(s, [&lengths](std::size_t k) {
            return text_to_real(reinterpret_cast<const std::uint8_t*>(peers::typed_tokens[k]), lengths[k]);
        });
    });
}

// ---- double: each operation a call, as a library routine would be ----

const table<double> left_d = peers::converted<double>(ops.left, peers::as_double);
const table<double> right_d = peers::converted<double>(ops.right, peers::as_double);
const table<double> roots_d = peers::converted<double>(ops.roots, peers::as_double);
const table<double> angles_d = peers::converted<double>(ops.angles, peers::as_double);
const table<double> rounded_d = peers::converted<double>(ops.rounded, peers::as_double);
const table<double> printed_d = peers::converted<double>(ops.printed, peers::as_double);

[[gnu::noinline]] double double_add(double x, double y) { return x + y; }
[[gnu::noinline]] double double_sub(double x, double y) { return x - y; }
[[gnu::noinline]] double double_mul(double x, double y) { return x * y; }
[[gnu::noinline]] double double_div(double x, double y) { return x / y; }
[[gnu::noinline]] double double_sqrt(double x) { return std::sqrt(x); }
[[gnu::noinline]] double double_from_integer(std::int32_t n) { return static_cast<double>(n); }
[[gnu::noinline]] long double_round(double x) { return std::lround(x); }

void register_double() {
    const std::string c = peers::double_column;
    add(c, "real_add", [](benchmark::State& s) { over_pairs(s, left_d, right_d, double_add); });
    add(c, "real_sub", [](benchmark::State& s) { over_pairs(s, left_d, right_d, double_sub); });
    add(c, "real_mul", [](benchmark::State& s) { over_pairs(s, left_d, right_d, double_mul); });
    add(c, "real_div", [](benchmark::State& s) { over_pairs(s, left_d, right_d, double_div); });
    add(c, "real_sqrt", [](benchmark::State& s) { over(s, roots_d, double_sqrt); });
    add(c, "real_sin", [](benchmark::State& s) { over(s, angles_d, [](double x) { return std::sin(x); }); });
    add(c, "real_cos", [](benchmark::State& s) { over(s, angles_d, [](double x) { return std::cos(x); }); });
    add(c, "real_from_integer", [](benchmark::State& s) { over(s, ops.integers, double_from_integer); });
    add(c, "real_round", [](benchmark::State& s) { over(s, rounded_d, double_round); });
    add(c, "write_real", [](benchmark::State& s) {
        over(s, printed_d, [](double x) {
            char text[32];
            const int n = std::snprintf(text, sizeof text, "%17.10E", x);
            benchmark::DoNotOptimize(text);
            return n;
        });
    });
    add(c, "text_to_real", [](benchmark::State& s) {
        over_tokens(s, [](std::size_t k) { return std::strtod(peers::typed_tokens[k], nullptr); });
    });
}

// ---- MPFR at 40 bits, round to nearest ----

#ifdef PEERS_HAVE_MPFR

constexpr mpfr_prec_t mpfr_bits = 40;

struct mpfr_table {
    table<__mpfr_struct> values;
    explicit mpfr_table(const table<Real6>& reals) {
        for (std::size_t i = 0; i < peers::table_size; ++i) {
            mpfr_init2(&values[i], mpfr_bits);
            mpfr_set_d(&values[i], peers::as_double(reals[i]), MPFR_RNDN);  // exact
        }
    }
    ~mpfr_table() {
        for (auto& v : values) mpfr_clear(&v);
    }
    mpfr_srcptr operator[](std::size_t i) const { return &values[i]; }
};

struct mpfr_result {
    mpfr_t value;
    mpfr_result() { mpfr_init2(value, mpfr_bits); }
    ~mpfr_result() { mpfr_clear(value); }
};

const mpfr_table& left_m() { static const mpfr_table t(ops.left); return t; }
const mpfr_table& right_m() { static const mpfr_table t(ops.right); return t; }
const mpfr_table& roots_m() { static const mpfr_table t(ops.roots); return t; }
const mpfr_table& angles_m() { static const mpfr_table t(ops.angles); return t; }
const mpfr_table& rounded_m() { static const mpfr_table t(ops.rounded); return t; }
const mpfr_table& printed_m() { static const mpfr_table t(ops.printed); return t; }
mpfr_ptr result() { static mpfr_result r; return r.value; }

// The MPFR tables are not std::array of values but of records; index them like the others.
template <class Operation>
void mpfr_pairs(benchmark::State& state, Operation operation) {
    const mpfr_table& l = left_m();
    const mpfr_table& r = right_m();
    mpfr_ptr out = result();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(out, l[wrap(i)], r[wrap(i + 7)], MPFR_RNDN));
        ++i;
    }
}

template <class Operation>
void mpfr_over(benchmark::State& state, const mpfr_table& values, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(values[wrap(i)]));
        ++i;
    }
}

void register_mpfr() {
    const std::string c = peers::mpfr_column;
    add(c, "real_add", [](benchmark::State& s) { mpfr_pairs(s, mpfr_add); });
    add(c, "real_sub", [](benchmark::State& s) { mpfr_pairs(s, mpfr_sub); });
    add(c, "real_mul", [](benchmark::State& s) { mpfr_pairs(s, mpfr_mul); });
    add(c, "real_div", [](benchmark::State& s) { mpfr_pairs(s, mpfr_div); });
    add(c, "real_sqrt", [](benchmark::State& s) {
        mpfr_over(s, roots_m(), [](mpfr_srcptr x) { return mpfr_sqrt(result(), x, MPFR_RNDN); });
    });
    add(c, "real_sin", [](benchmark::State& s) {
        mpfr_over(s, angles_m(), [](mpfr_srcptr x) { return mpfr_sin(result(), x, MPFR_RNDN); });
    });
    add(c, "real_cos", [](benchmark::State& s) {
        mpfr_over(s, angles_m(), [](mpfr_srcptr x) { return mpfr_cos(result(), x, MPFR_RNDN); });
    });
    add(c, "real_from_integer", [](benchmark::State& s) {
        over(s, ops.integers, [](std::int32_t n) { return mpfr_set_si(result(), n, MPFR_RNDN); });
    });
    add(c, "real_round", [](benchmark::State& s) {
        mpfr_over(s, rounded_m(), [](mpfr_srcptr x) { return mpfr_get_si(x, MPFR_RNDN); });
    });
    add(c, "write_real", [](benchmark::State& s) {
        mpfr_over(s, printed_m(), [](mpfr_srcptr x) {
            char text[32];
            const int n = mpfr_snprintf(text, sizeof text, "%17.10RE", x);
            benchmark::DoNotOptimize(text);
            return n;
        });
    });
    add(c, "text_to_real", [](benchmark::State& s) {
        over_tokens(s, [](std::size_t k) { return mpfr_strtofr(result(), peers::typed_tokens[k], nullptr, 10, MPFR_RNDN); });
    });
}

#endif

// The rows of the table, with the targets: Real6's time over the peer's at most this.
const std::vector<peers::comparison_row> rows = {
    {"real_add", "x + y, not inlined", "mpfr_add", 1 / 3.0, 2},
    {"real_sub", "x − y, not inlined", "mpfr_sub", 1 / 3.0, 2},
    {"real_mul", "x × y, not inlined", "mpfr_mul", 1 / 3.0, 2},
    {"real_div", "x / y, not inlined", "mpfr_div", 1 / 1.5, 0},
    {"real_sqrt", "sqrt, not inlined", "mpfr_sqrt", 3, 0},
    {"real_sin", "sin", "mpfr_sin", 1 / 2.0, 0},
    {"real_cos", "cos", "mpfr_cos", 1 / 2.0, 0},
    {"real_from_integer", "(double)n, not inlined", "mpfr_set_si", 0, 0},
    {"real_round", "lround, not inlined", "mpfr_get_si", 0, 0},
    {"write_real", "snprintf \"%17.10E\"", "mpfr_snprintf \"%17.10RE\"", 0, 1 / 5.0},
    {"text_to_real", "strtod", "mpfr_strtofr", 0, 1},
};

// Takes --table=FILE out of the arguments; empty when it is not there.
std::string take_table_argument(int& argc, char** argv) {
    constexpr const char* flag = "--table=";
    std::string path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            path = argv[i] + std::strlen(flag);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string table_path = take_table_argument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    register_real();
    register_double();
#ifdef PEERS_HAVE_MPFR
    register_mpfr();
#endif
    peers::collecting_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!table_path.empty()) {
        std::ofstream out(table_path);
        out << peers::comparison_table(reporter, rows);
#ifdef PEERS_HAVE_MPFR
        out << "\nMPFR " << mpfr_get_version() << " on GMP " << gmp_version << ", at " << mpfr_bits
            << " bits, rounding to nearest.\n";
#else
        out << "\nMPFR was not found when this benchmark was built (scripts/install-benchmark-peers installs it).\n";
#endif
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", table_path.c_str());
            return 1;
        }
    }
    return 0;
}
