// The comparison as Markdown: each operation's nanoseconds in every column and
// mode, and the targets as tab-separated lines for scripts/benchmark, which renders them
// with the targets of the tool and the programs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace peers {

// The column names, which prefix each benchmark's name: "Real6/add/throughput".
inline constexpr const char* real_column = "Real6";
inline constexpr const char* double_column = "double";
inline constexpr const char* long_double_column = "long_double";
inline constexpr const char* mpfr_column = "MPFR";
inline constexpr const char* boost_column = "Boost";

// The console reporter, keeping each benchmark's times per iteration run as it prints.
class collecting_reporter : public benchmark::ConsoleReporter {
public:
    collecting_reporter();  // in colour at a terminal only
    void ReportRuns(const std::vector<Run>& runs) override;
    // The least over the repetitions, in nanoseconds of CPU time; negative when not run.
    // On a shared machine every disturbance only adds time, so the least repetition is
    // the one nearest to what the code itself costs.
    double least_ns(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> reported_least_;  // when only aggregates are reported
};

// The table of every operation and mode, with notes on what the columns measure.
std::string comparison_table(const collecting_reporter& results);

// One line per target: key, what it compares, Real6 ns, peer ns, the most the ratio may be.
std::string target_lines(const collecting_reporter& results);

// Every time, "name<TAB>ns" a line, for the before-and-after comparison.
std::string time_lines(const collecting_reporter& results);

}  // namespace peers
