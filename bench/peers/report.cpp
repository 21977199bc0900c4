#include "report.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace peers {

collecting_reporter::collecting_reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void collecting_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // Every benchmark here is registered in nanoseconds.
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.iterations != 0)
            times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            reported_medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
}

double collecting_reporter::median_ns(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end() || found->second.empty()) {
        const auto reported = reported_medians_.find(name);
        return reported == reported_medians_.end() ? -1 : reported->second;
    }
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

namespace {

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string nanoseconds(double ns) { return ns < 0 ? "—" : format(ns < 10 ? "%.2f" : ns < 100 ? "%.1f" : "%.0f", ns); }

// "0.31 ≤ 0.33 met", or "not measured" when a column is missing.
std::string verdict(double real_ns, double peer_ns, double most) {
    if (most <= 0) return "";
    if (real_ns < 0 || peer_ns < 0) return "not measured";
    const double ratio = real_ns / peer_ns;
    return format("%.2f", ratio) + " ≤ " + format("%.2f", most) + (ratio <= most ? " **met**" : " **missed**");
}

std::string ratio(double real_ns, double peer_ns) {
    return real_ns < 0 || peer_ns < 0 ? "—" : format("%.2f", real_ns / peer_ns);
}

}  // namespace

std::string comparison_table(const collecting_reporter& results, const std::vector<comparison_row>& rows) {
    std::string table =
        "| operation | Real6 ns | double ns | MPFR ns | Real6/MPFR | Real6/double | target vs MPFR | target vs double | double column | MPFR column |\n"
        "|---|---:|---:|---:|---:|---:|---|---|---|---|\n";
    for (const comparison_row& row : rows) {
        const std::string name = row.operation;
        const double real_ns = results.median_ns(std::string(real_column) + "/" + name);
        const double double_ns = results.median_ns(std::string(double_column) + "/" + name);
        const double mpfr_ns = results.median_ns(std::string(mpfr_column) + "/" + name);
        table += "| `" + name + "` | " + nanoseconds(real_ns) + " | " + nanoseconds(double_ns) + " | " +
                 nanoseconds(mpfr_ns) + " | " + ratio(real_ns, mpfr_ns) + " | " + ratio(real_ns, double_ns) + " | " +
                 verdict(real_ns, mpfr_ns, row.most_vs_mpfr) + " | " + verdict(real_ns, double_ns, row.most_vs_double) +
                 " | " + row.double_form + " | " + (mpfr_ns < 0 ? "not built (no MPFR)" : row.mpfr_form) + " |\n";
    }
    const double loop_ns = results.median_ns(std::string(real_column) + "/loop");
    if (loop_ns >= 0)
        table += "\nThe loop alone (index, operand loads, result kept) costs " + nanoseconds(loop_ns) +
                 " ns per iteration; it is included in every time above.";
    const double call_ns = results.median_ns(std::string(real_column) + "/call_floor");
    const double add_ns = results.median_ns(std::string(double_column) + "/real_add");
    if (call_ns >= 0 && add_ns > 0)
        table += " A call into a shared library that only gives back its first operand costs " + nanoseconds(call_ns) +
                 " ns in the same loop (" + ratio(call_ns, add_ns) +
                 " times the double addition, a call within the benchmark): the floor under every Real6 time.";
    table += "\n";
    return table;
}

}  // namespace peers
