/*
 * Collects the CPU times of the benchmarks while they are printed, then turns them into three
 * texts: a Markdown table, target lines and a plain list of times. ReportRuns fills two maps as
 * the run goes on, and the text builders, called after it, read them only through least_ns.
 * Everything is joined by the benchmark name "column/operation/mode", so the strings in the arrays
 * here must match those used at registration. A name without a time comes back as -1, which each
 * builder treats in its own way.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace peers {

collecting_reporter::collecting_reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void collecting_reporter::ReportRuns(const std::vector<Run>& runs) {
    // The base class does the printing; without this call the times would be gathered but nothing
    // shown.
    ConsoleReporter::ReportRuns(runs);
    // Every benchmark here is registered in nanoseconds.
    for (const Run& run : runs) {
        // Runs without iterations have no time per iteration and are left out. Of the aggregates
        // only "min" is kept, since a mean or median is not a least time.
        if (run.run_type == Run::RT_Iteration && run.iterations != 0)
            times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
            reported_least_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
}

double collecting_reporter::least_ns(const std::string& name) const {
    const auto found = times_.find(name);
    // Single repetitions take precedence; the reported minimum serves only when there are none,
    // and -1 when that is absent too.
    if (found == times_.end() || found->second.empty()) {
        const auto reported = reported_least_.find(name);
        return reported == reported_least_.end() ? -1 : reported->second;
    }
    return *std::min_element(found->second.begin(), found->second.end());
}

namespace {

// The pattern must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Keeps about three significant digits: 3.456 becomes 3.46, 34.56 becomes 34.6 and 345.6 becomes
// 346. The width is chosen before rounding, so 9.996 prints as 10.00. A negative value, meaning no
// time, becomes a dash.
std::string nanoseconds(double ns) { return ns < 0 ? "—" : format(ns < 10 ? "%.2f" : ns < 100 ? "%.1f" : "%.0f", ns); }

struct operation_row {
    const char* operation;  // the second part of every column's benchmark name
    const char* shown;      // how the table names it
};

// The order here is the order of the rows in the table and of the lines in the list of times.
const operation_row operation_rows[] = {
    {"add", "`real_add` · x + y"},
    {"sub", "`real_sub` · x − y"},
    {"mul", "`real_mul` · x × y"},
    {"div", "`real_div` · x / y"},
    {"sqrt", "`real_sqrt` · sqrt, sqrtl, mpfr_sqrt"},
    {"sin", "`real_sin` · sin, sinl, mpfr_sin"},
    {"cos", "`real_cos` · cos, cosl, mpfr_cos"},
    {"from_integer", "`real_from_integer` · (double)n, mpfr_set_si"},
    {"round", "`real_round` · lround, mpfr_get_si"},
    {"to_text", "`real_to_text` · std::to_chars"},
    {"from_text", "`text_to_real` · std::from_chars"},
    {"call_floor", "a call that only returns its operand"},
    {"loop", "the loop alone"},
};

// Must stay in the order of the headings in comparison_table, which are written out by hand there.
const char* const columns[] = {real_column, double_column, long_double_column, mpfr_column, boost_column};

struct target {
    const char* key;
    const char* compared;
    const char* real;  // benchmark names
    const char* peer;
    // Upper limit for real's time divided by peer's. With 0.35 and a peer at 20 ns, Real6 may take
    // 7 ns; a limit above 1 lets Real6 be the slower one.
    double most;
};

const target targets[] = {
    {"add-mpfr", "`real_add` / MPFR `mpfr_add`", "Real6/add/throughput", "MPFR/add/throughput", 0.35},
    {"sub-mpfr", "`real_sub` / MPFR `mpfr_sub`", "Real6/sub/throughput", "MPFR/sub/throughput", 0.35},
    {"mul-mpfr", "`real_mul` / MPFR `mpfr_mul`", "Real6/mul/throughput", "MPFR/mul/throughput", 0.35},
    {"div-mpfr", "`real_div` / MPFR `mpfr_div`", "Real6/div/throughput", "MPFR/div/throughput", 0.35},
    {"add-boost", "`real_add` / Boost `cpp_bin_float` +", "Real6/add/throughput", "Boost/add/throughput", 0.45},
    {"sub-boost", "`real_sub` / Boost `cpp_bin_float` −", "Real6/sub/throughput", "Boost/sub/throughput", 0.45},
    {"mul-boost", "`real_mul` / Boost `cpp_bin_float` ×", "Real6/mul/throughput", "Boost/mul/throughput", 0.45},
    {"div-boost", "`real_div` / Boost `cpp_bin_float` /", "Real6/div/throughput", "Boost/div/throughput", 0.45},
    {"sub-add", "`real_sub` / `real_add`", "Real6/sub/throughput", "Real6/add/throughput", 1.05},
    {"sin-sinl", "`real_sin` / x87 `sinl`", "Real6/sin/throughput", "long_double/sin/throughput", 0.75},
    {"cos-cosl", "`real_cos` / x87 `cosl`", "Real6/cos/throughput", "long_double/cos/throughput", 0.75},
    {"sqrt-mpfr", "`real_sqrt` / MPFR `mpfr_sqrt`", "Real6/sqrt/throughput", "MPFR/sqrt/throughput", 2.5},
    {"to_text-to_chars", "`real_to_text` / `std::to_chars`", "Real6/to_text/throughput", "double/to_text/throughput", 0.8},
    {"from_text-from_chars", "`text_to_real` / `std::from_chars`", "Real6/from_text/throughput", "double/from_text/throughput", 1.0},
};

}  // namespace

std::string comparison_table(const collecting_reporter& results) {
    std::string table =
        "| operation | mode | Real6 | double | long double (x87) | MPFR, 40 bits | Boost cpp_bin_float<40> |\n"
        "|---|---|---:|---:|---:|---:|---:|\n";
    for (const operation_row& row : operation_rows) {
        for (const char* mode : {"throughput", "latency"}) {
            std::string cells;
            bool any = false;
            for (const char* column : columns) {
                const double ns = results.least_ns(std::string(column) + "/" + row.operation + "/" + mode);
                // Set once one column has a time, so a row with some gaps is still shown, with
                // dashes in them.
                any = any || ns >= 0;
                cells += " | " + nanoseconds(ns);
            }
            // Drops rows nobody measured: from_integer and round are registered for throughput
            // only, so they get no latency row.
            if (any) table += std::string("| ") + row.shown + " | " + mode + cells + " |\n";
        }
    }
    return table;
}

std::string target_lines(const collecting_reporter& results) {
    std::string lines;
    for (const target& t : targets) {
        // A benchmark that was not run still gets its line, with -1.000 as its time, so a reader
        // of these lines has to check for negative values before dividing. The ratio itself is not
        // worked out here.
        lines += std::string(t.key) + "\t" + t.compared + "\t" + format("%.3f", results.least_ns(t.real)) + "\t" +
                 format("%.3f", results.least_ns(t.peer)) + "\t" + format("%.2f", t.most) + "\n";
    }
    return lines;
}

std::string time_lines(const collecting_reporter& results) {
    std::string lines;
    for (const operation_row& row : operation_rows)
        for (const char* column : columns)
            for (const char* mode : {"throughput", "latency"}) {
                const std::string name = std::string(column) + "/" + row.operation + "/" + mode;
                const double ns = results.least_ns(name);
                // Unlike the target lines, a missing time leaves no line at all.
                if (ns >= 0) lines += name + "\t" + format("%.3f", ns) + "\n";
            }
    return lines;
}

}  // namespace peers
