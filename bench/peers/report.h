// The comparison as a Markdown table: each operation's median nanoseconds in the three
// columns, the ratios, and whether each ratio meets its target.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace peers {

// The column names, which prefix each benchmark's name: "Real6/real_add".
inline constexpr const char* real_column = "Real6";
inline constexpr const char* double_column = "double";
inline constexpr const char* mpfr_column = "MPFR";

struct comparison_row {
    const char* operation;    // the Real6 operation, the second half of every column's name
    const char* double_form;  // what the double column measures
    const char* mpfr_form;    // what the MPFR column measures
    double most_vs_mpfr;      // target: Real6 time / MPFR time at most this; 0 for none
    double most_vs_double;    // target: Real6 time / double time at most this; 0 for none
};

// The console reporter, keeping each benchmark's times per iteration run as it prints.
class collecting_reporter : public benchmark::ConsoleReporter {
public:
    collecting_reporter();  // in colour at a terminal only
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median over the repetitions, in nanoseconds of CPU time; negative when not run.
    double median_ns(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> reported_medians_;  // when only aggregates are reported
};

// The table, then a line on the loop's own cost when "Real6/loop" ran.
std::string comparison_table(const collecting_reporter& results, const std::vector<comparison_row>& rows);

}  // namespace peers
