// How every column runs an operation, in two modes over the same operands:
//
// - throughput: independent calls, one per table entry in turn, so that the processor may
//   overlap one call with the next, as a loop over an array of values does;
// - latency: each call's operand is chosen by an index that waits on the previous result
//   (its low bits, masked by a zero the compiler cannot see through), so that calls run one
//   after the other, as in a chain of dependent operations. The operands are the same as in
//   the throughput mode; the wait adds an and, an add and a load, the same in every column
//   ("Real6/loop/latency" shows it).
//
// Each benchmark is named "column/operation/mode".
#pragma once

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "console/real6.h"
#include "operands.h"
#include "report.h"

namespace peers {

// The bits of a result that the next index waits on.
inline std::uint64_t low_bits(console::Real6 x) { return x.word; }
inline std::uint64_t low_bits(double x) { return std::bit_cast<std::uint64_t>(x); }
inline std::uint64_t low_bits(long double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);  // the x87 significand
    return bits;
}
template <class Integer>
    requires std::is_integral_v<Integer>
std::uint64_t low_bits(Integer n) {
    return static_cast<std::uint64_t>(n);
}

enum class mode { throughput, latency };

inline const char* mode_name(mode m) { return m == mode::throughput ? "throughput" : "latency"; }

// operation(i) works on entry i of its tables and returns its result.
template <class Operation>
void run(benchmark::State& state, mode m, Operation operation) {
    std::size_t i = 0;
    if (m == mode::throughput) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(operation(wrap(i)));
            ++i;
        }
        return;
    }
    std::uint64_t zero = 0;
    benchmark::DoNotOptimize(zero);
    for (auto _ : state) {
        const auto result = operation(wrap(i));
        i += 1 + static_cast<std::size_t>(low_bits(result) & zero);
    }
    benchmark::DoNotOptimize(i);
}

// Registers "column/operation/throughput" and "column/operation/latency".
template <class Operation>
void add_both(const std::string& column, const std::string& operation, Operation op) {
    for (const mode m : {mode::throughput, mode::latency}) {
        const std::string name = column + "/" + operation + "/" + mode_name(m);
        benchmark::RegisterBenchmark(name.c_str(), [m, op](benchmark::State& state) { run(state, m, op); })
            ->Unit(benchmark::kNanosecond);
    }
}

// Registers the throughput mode only, for the rows that are shown but have no target.
template <class Operation>
void add_throughput(const std::string& column, const std::string& operation, Operation op) {
    const std::string name = column + "/" + operation + "/throughput";
    benchmark::RegisterBenchmark(name.c_str(), [op](benchmark::State& state) { run(state, mode::throughput, op); })
        ->Unit(benchmark::kNanosecond);
}

// The column registrations, one file each.
void register_real6();
void register_hardware();  // double, x87 long double, std::to_chars and std::from_chars
void register_mpfr();      // built when MPFR was found (PEERS_HAVE_MPFR)
void register_boost();     // built when Boost.Multiprecision was found (PEERS_HAVE_BOOST)
// The versions of the software peers, for the report.
std::string mpfr_peer_version();
std::string boost_peer_version();

}  // namespace peers
