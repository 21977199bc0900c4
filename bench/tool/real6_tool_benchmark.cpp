// The real6 tool in line mode against the floor of any line filter, a getline and fwrite
// loop (getline_copy), on the same files of 10^6 lines: the arithmetic operations and
// cmp mixed evenly, all sixteen operations mixed evenly, and additions alone. Each
// program reads the file as its standard input and writes to /dev/null; the best of
// several runs, taken in turns, counts. Prints a Markdown table with the ratio and
// whether it meets the target of at most 2. TOOL is another build of real6 to time
// instead of this one.
//
//   real6_tool_benchmark [RUNS [TOOL]]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "operation_lines.h"

namespace {

constexpr long line_count = 1'000'000;
constexpr double target_ratio = 2.0;

struct input_file {
    std::string path;
    std::string name;
};

input_file write_lines(const std::string& name, std::span<const std::string_view> operations) {
    char path[] = "/tmp/real6-tool-benchmark-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::exit(2);
    real6_bench::operation_lines lines(2026);
    std::string block;
    for (long i = 0; i < line_count; ++i) {
        block += lines.line(operations);
        if (i + 1 == line_count || block.size() >= 1 << 16) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::exit(2);
            block.clear();
        }
    }
    close(fd);
    return {path, name};
}

// Seconds of one run of `program` from `input` to /dev/null.
double run_once(const char* program, const std::string& input) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed on %s\n", program, input.c_str());
        std::exit(2);
    }
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const char* tool_path = argc > 2 ? argv[2] : REAL6_TOOL;
    constexpr std::string_view arithmetic[] = {"add", "sub", "mul", "div", "cmp"}, add[] = {"add"};
    const std::vector<input_file> inputs = {write_lines("add, sub, mul, div and cmp, mixed", arithmetic),
                                            write_lines("all sixteen operations, mixed", real6_bench::operation_names),
                                            write_lines("add alone", add)};
    std::printf("| lines of 10^6 | getline + fwrite, ns/line | real6, ns/line | ratio | target <= %.1f |\n",
                target_ratio);
    std::printf("|---|---|---|---|---|\n");
    for (const input_file& input : inputs) {
        double floor = 1e9, tool = 1e9;
        for (int i = 0; i < runs; ++i) {
            floor = std::min(floor, run_once(GETLINE_COPY, input.path));
            tool = std::min(tool, run_once(tool_path, input.path));
        }
        const double ratio = tool / floor;
        std::printf("| %s | %.1f | %.1f | %.2f | %s |\n", input.name.c_str(), floor / line_count * 1e9,
                    tool / line_count * 1e9, ratio, ratio <= target_ratio ? "met" : "missed");
        unlink(input.path.c_str());
    }
    return 0;
}
