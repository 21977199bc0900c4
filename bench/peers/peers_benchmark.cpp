// Real6 side by side with the best of its peers in one run: host double and x87 long
// double (the hardware's limits), std::to_chars and std::from_chars for the text form,
// and, when they were found at build time, MPFR and Boost.Multiprecision at 40 bits (the
// software peers). Every column runs the same operation over the same varied operands,
// in both modes of measure.h.
//
//     peers_benchmark [benchmark options] [--table=FILE] [--targets=FILE] [--times=FILE]
//
// --table writes the Markdown table, --targets the target lines and --times every time
// (report.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "measure.h"
#include "operands.h"
#include "report.h"

namespace peers {

const operand_set& operands() {
    static const operand_set set;
    return set;
}

}  // namespace peers

namespace {

// Takes --NAME=VALUE out of the arguments; empty when it is not there.
std::string take_argument(int& argc, char** argv, const char* name) {
    const std::string flag = std::string("--") + name + "=";
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0)
            value = argv[i] + flag.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

bool write_file(const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    std::ofstream out(path);
    out << text;
    if (out) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

std::string peer_versions() {
    std::string text;
#ifdef PEERS_HAVE_MPFR
    text += peers::mpfr_peer_version() + ", at 40 bits, rounding to nearest. ";
#else
    text += "MPFR was not found when this benchmark was built (scripts/install-benchmark-peers installs it). ";
#endif
#ifdef PEERS_HAVE_BOOST
    text += peers::boost_peer_version() + ", `cpp_bin_float<40, digit_base_2>` without expression templates.";
#else
    text += "Boost.Multiprecision was not found when this benchmark was built (scripts/install-benchmark-peers installs it).";
#endif
    return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string table_path = take_argument(argc, argv, "table");
    const std::string targets_path = take_argument(argc, argv, "targets");
    const std::string times_path = take_argument(argc, argv, "times");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    peers::register_real6();
    peers::register_hardware();
#ifdef PEERS_HAVE_MPFR
    peers::register_mpfr();
#endif
#ifdef PEERS_HAVE_BOOST
    peers::register_boost();
#endif
    peers::collecting_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool written = write_file(table_path, peers::comparison_table(reporter) + "\n" + peer_versions()) &&
                         write_file(targets_path, peers::target_lines(reporter)) &&
                         write_file(times_path, peers::time_lines(reporter));
    return written ? 0 : 1;
}
