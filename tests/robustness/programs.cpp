/*
 * Runs the exercise programs under the hang limit and judges how each run ended. A program name
 * becomes a path, the path and a set of stream options go to run_program, and the result is
 * checked against a set of allowed exit codes and the text of its run-time error report. One
 * pattern for that report serves both the check and the removal of the report. The lists are built
 * on first use and handed out by reference.
 */
#include "programs.h"

#include <regex>
#include <sstream>

namespace robustness {

namespace {

const std::regex report_line("Runtime error (\\d{3}) at 0000:[0-9A-F]{4}\\.\r\n$");

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

}  // namespace

const std::vector<std::string>& exercise_programs() {
    // The names are split at commas alone: "a,b" gives two, while "a, b" would keep the blank in
    // the second name.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::stringstream list(EXERCISE_PROGRAMS);
        for (std::string name; std::getline(list, name, ',');) out.push_back(name);
        return out;
    }();
    return names;
}

std::string program_path(const std::string& name) { return std::string(PROGRAM_DIR) + "/" + name; }

const std::set<int>& documented_exit_codes() {
    static const std::set<int> codes = {0, 5, 6, 31, 101, 106, 109, 152, 162, 200, 202, 205, 207};
    return codes;
}

const std::set<int>& input_exit_codes() {
    static const std::set<int> codes = {0, 106, 200, 205, 207};
    return codes;
}

run_options streams(input_kind input, output_kind output, rlim_t file_size_limit) {
    run_options options{input, output, file_size_limit};
    options.hang_limit = hang_limit;
    return options;
}

testing::AssertionResult ends_as_documented(const run_result& run, const std::set<int>& allowed,
                                            bool report_visible) {
    if (run.hung) return testing::AssertionFailure() << "still running after " << hang_limit.count() << " ms";
    if (run.signal != 0) return testing::AssertionFailure() << "ended by signal " << run.signal;
    if (allowed.count(run.exit_code) == 0) return testing::AssertionFailure() << "exit code " << run.exit_code;
    if (!report_visible) return testing::AssertionSuccess();
    // Counts the opening words alone, so a report that is cut short or stands in mid-output counts
    // too.
    const std::size_t reports = occurrences(run.output, "Runtime error ");
    if (run.exit_code == 0) {
        if (reports == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "exit code 0 with a run-time error report";
    }
    std::smatch m;
    if (reports != 1 || !std::regex_search(run.output, m, report_line))
        return testing::AssertionFailure() << "exit code " << run.exit_code << " without exactly one report at the end, "
                                           << reports << " in all";
    // The report pads its number to three digits; as integers, "005" and exit code 5 agree.
    if (std::stoi(m[1]) != run.exit_code)
        return testing::AssertionFailure() << "the report names " << m[1] << ", the exit code is " << run.exit_code;
    return testing::AssertionSuccess();
}

std::string without_report(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, report_line)) return output;
    // The match ends where the output ends, so its length is what to cut. A prompt on the same
    // line stays: "> Runtime error 106 at 0000:1234." leaves "> ".
    return output.substr(0, output.size() - static_cast<std::size_t>(m.length(0)));
}

const std::string& ones_to_the_end() {
    // The matrix programs with sizes of 1 ask for the most lines: a handful.
    static const std::string ones = [] {
        std::string out;
        for (int i = 0; i < 64; ++i) out += "1\n";
        return out;
    }();
    return ones;
}

std::string full_output(const std::string& program) {
    auto run = run_program(program_path(program), ones_to_the_end(), streams(input_kind::file, output_kind::file));
    // A failure here is recorded without stopping, and the caller still gets the output to
    // compare.
    EXPECT_EQ(run.exit_code, 0) << program << " does not run to its end on answers of 1";
    return run.output;
}

}  // namespace robustness
