// The one benchmark program: every real operation of the library beside its peers, each
// named "operation/side" ("real_add/Real6", "real_add/MPFR"), each over the fixed operand
// sets of operands.h.
//
//     console_benchmark [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
//                       [--benchmark_min_time=SECONDS] [--benchmark_format=json] ...
//     console_benchmark --calls=N [--benchmark_filter=REGEX]
//
// The first form times the operations: by Google Benchmark where the build has it (its
// options and its JSON); in the builds that have not (WebAssembly, Windows, cross
// builds) by a small driver of its own that takes those four options, runs the
// repetitions of all operations in turn and writes the same JSON. The second form runs
// each selected operation exactly N times untimed, for callgrind: scripts/benchmark
// collects inside console_benchmark_calls only and divides each function's instructions
// by N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#ifdef BENCHMARK_HAVE_GOOGLE
#include <benchmark/benchmark.h>
#endif

#include "kernels.h"
#include "software_peers.h"

namespace bench {

const operand_set operand_values;
const hardware_tables<double> double_values(operand_values);
const hardware_tables<long double> long_double_values(operand_values);
std::uint8_t token_lengths[typed_token_count];
#ifdef BENCHMARK_HAVE_MPFR
mpfr::tables mpfr::m(operand_values);
#endif
#ifdef BENCHMARK_HAVE_BOOST
const boost_peer::tables boost_peer::b(operand_values);
#endif

namespace {

using one_call = std::uint64_t (*)(std::size_t);

template <one_call operation>
void calls(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) keep(operation(wrap(i)));
}

#ifdef BENCHMARK_HAVE_GOOGLE
template <one_call operation>
void timed(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(wrap(i)));
        ++i;
    }
}
#endif

struct kernel {
    const char* name;
    void (*run)(std::size_t n);
#ifdef BENCHMARK_HAVE_GOOGLE
    void (*timed)(benchmark::State&);
#endif
};

template <one_call operation>
constexpr kernel named(const char* name) {
#ifdef BENCHMARK_HAVE_GOOGLE
    return {name, &calls<operation>, &timed<operation>};
#else
    return {name, &calls<operation>};
#endif
}

std::vector<kernel> kernels() {
    std::vector<kernel> k = {
        named<real6::loop>("loop/Real6"),
        named<real6::add>("real_add/Real6"),
        named<real6::sub>("real_sub/Real6"),
        named<real6::mul>("real_mul/Real6"),
        named<real6::div>("real_div/Real6"),
        named<real6::sqrt>("real_sqrt/Real6"),
        named<real6::sin>("real_sin/Real6"),
        named<real6::cos>("real_cos/Real6"),
        named<real6::from_integer>("real_from_integer/Real6"),
        named<real6::round>("real_round/Real6"),
        named<real6::to_text>("real_to_text/Real6"),
        named<real6::from_text>("text_to_real/Real6"),
        named<hardware::add>("real_add/double"),
        named<hardware::sub>("real_sub/double"),
        named<hardware::mul>("real_mul/double"),
        named<hardware::div>("real_div/double"),
        named<hardware::sqrt>("real_sqrt/double"),
        named<hardware::sin>("real_sin/double"),
        named<hardware::cos>("real_cos/double"),
        named<hardware::from_integer>("real_from_integer/double"),
        named<hardware::round>("real_round/double"),
        named<hardware::x87_add_at>("real_add/long_double"),
        named<hardware::x87_sub_at>("real_sub/long_double"),
        named<hardware::x87_mul_at>("real_mul/long_double"),
        named<hardware::x87_div_at>("real_div/long_double"),
        named<hardware::x87_sqrt_at>("real_sqrt/long_double"),
        named<hardware::x87_sin_at>("real_sin/long_double"),
        named<hardware::x87_cos_at>("real_cos/long_double"),
    };
#ifdef BENCHMARK_HAVE_TO_CHARS
    k.insert(k.end(), {named<hardware::to_chars>("real_to_text/to_chars"), named<hardware::from_chars>("text_to_real/from_chars")});
#endif
#ifdef BENCHMARK_HAVE_MPFR
    k.insert(k.end(), {named<mpfr::add>("real_add/MPFR"), named<mpfr::sub>("real_sub/MPFR"),
                       named<mpfr::mul>("real_mul/MPFR"), named<mpfr::div>("real_div/MPFR"),
                       named<mpfr::sqrt>("real_sqrt/MPFR"), named<mpfr::sin>("real_sin/MPFR"),
                       named<mpfr::cos>("real_cos/MPFR"), named<mpfr::from_integer>("real_from_integer/MPFR"),
                       named<mpfr::round>("real_round/MPFR")});
#endif
#ifdef BENCHMARK_HAVE_BOOST
    k.insert(k.end(), {named<boost_peer::add>("real_add/Boost"), named<boost_peer::sub>("real_sub/Boost"),
                       named<boost_peer::mul>("real_mul/Boost"), named<boost_peer::div>("real_div/Boost"),
                       named<boost_peer::sqrt>("real_sqrt/Boost"), named<boost_peer::sin>("real_sin/Boost"),
                       named<boost_peer::cos>("real_cos/Boost")});
#endif
    return k;
}

// --NAME=VALUE among the arguments, or the fallback.
std::string option(int argc, char** argv, const char* name, const char* fallback) {
    const std::string flag = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0) return argv[i] + flag.size();
    return fallback;
}

std::vector<kernel> selected(int argc, char** argv) {
    const std::regex filter(option(argc, argv, "benchmark_filter", "."));
    std::vector<kernel> chosen;
    for (const kernel& k : kernels())
        if (std::regex_search(k.name, filter)) chosen.push_back(k);
    return chosen;
}

#ifndef BENCHMARK_HAVE_GOOGLE
// Nanoseconds per call over enough calls to fill min_seconds, grown as Google Benchmark
// grows its iterations.
double nanoseconds_per_call(const kernel& k, double min_seconds, std::size_t& n) {
    using clock = std::chrono::steady_clock;
    n = table_size;
    for (;;) {
        const auto start = clock::now();
        k.run(n);
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        if (seconds >= min_seconds || n >= (std::size_t{1} << (8 * sizeof(std::size_t) - 2))) return seconds * 1e9 / static_cast<double>(n);
        const double factor = seconds > 0 ? 1.4 * min_seconds / seconds : 10;
        n = static_cast<std::size_t>(static_cast<double>(n) * (factor > 10 ? 10 : factor < 2 ? 2 : factor));
    }
}

// The driver for builds without Google Benchmark: its JSON, each repetition of every
// operation in turn, so that the machine's drift falls on all of them alike.
int run_timed(int argc, char** argv, const std::vector<kernel>& chosen) {
    const int repetitions = std::atoi(option(argc, argv, "benchmark_repetitions", "1").c_str());
    const double min_seconds = std::atof(option(argc, argv, "benchmark_min_time", "0.5").c_str());
    std::printf("{\n  \"context\": {\"library_build_type\": \"release\"},\n  \"benchmarks\": [");
    const char* separator = "\n";
    std::size_t n = 0;
    for (const kernel& k : chosen) nanoseconds_per_call(k, min_seconds / 4, n);  // a JIT's warm-up, under Node
    for (int r = 0; r < repetitions; ++r) {
        for (std::size_t f = 0; f < chosen.size(); ++f) {
            const double ns = nanoseconds_per_call(chosen[f], min_seconds, n);
            std::printf("%s    {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"iteration\", \"family_index\": %zu, "
                        "\"per_family_instance_index\": 0, \"repetitions\": %d, \"repetition_index\": %d, \"threads\": 1, "
                        "\"iterations\": %zu, \"real_time\": %.4f, \"cpu_time\": %.4f, \"time_unit\": \"ns\"}",
                        separator, chosen[f].name, chosen[f].name, f, repetitions, r, n, ns, ns);
            separator = ",\n";
            std::fflush(stdout);
        }
    }
    std::printf("\n  ]\n}\n");
    return 0;
}
#endif

}  // namespace
}  // namespace bench

// callgrind counts what runs inside this function (--toggle-collect), and its name stays
// the same in every build.
extern "C" [[gnu::noinline]] void console_benchmark_calls(void (*run)(std::size_t), std::size_t n) { run(n); }

int main(int argc, char** argv) {
    using namespace bench;
    for (std::size_t k = 0; k < typed_token_count; ++k)
        token_lengths[k] = static_cast<std::uint8_t>(std::strlen(typed_tokens[k]));
    const std::string calls = option(argc, argv, "calls", "");
    if (!calls.empty()) {
        const auto n = static_cast<std::size_t>(std::strtoull(calls.c_str(), nullptr, 10));
        for (const kernel& k : selected(argc, argv)) console_benchmark_calls(k.run, n);
        return 0;
    }
#ifdef BENCHMARK_HAVE_GOOGLE
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const kernel& k : kernels()) benchmark::RegisterBenchmark(k.name, k.timed)->Unit(benchmark::kNanosecond);
#ifdef BENCHMARK_HAVE_MPFR
    benchmark::AddCustomContext("MPFR", mpfr::version());
#endif
#ifdef BENCHMARK_HAVE_BOOST
    benchmark::AddCustomContext("Boost", boost_peer::version());
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
#else
    return run_timed(argc, argv, selected(argc, argv));
#endif
}
