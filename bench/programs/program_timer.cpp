// Time of whole program runs, side by side: each round starts every program once, in
// turn, with standard input from one file and standard output into another (emptied for
// each run), so that drift of a shared machine falls on all of them alike.
//
//     program_timer ROUNDS INPUT OUTPUT PROGRAM...
//
// prints one line per program: its median, mean and least wall time, then the median of
// the processor time the run used (user and system, from the first instruction of the
// new program image, the loader's work included), in microseconds, tab separated, then
// the program. The processor time is what the program itself costs; the wall time adds
// whatever else the machine runs meanwhile. A run that does not end with exit code 0
// stops the timing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

extern char** environ;

namespace {

struct run_time {
    double wall_us;  // negative when the run failed
    double cpu_us;
};

double microseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); }

// One run and its times.
run_time timed_run(const char* program, const char* input, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "program_timer: cannot start %s: %s\n", program, std::strerror(spawned));
        return {-1, 0};
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) return {-1, 0};
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "program_timer: %s did not end with exit code 0 (status %d)\n", program, status);
        return {-1, 0};
    }
    return {std::chrono::duration<double, std::micro>(end - start).count(),
            microseconds(usage.ru_utime) + microseconds(usage.ru_stime)};
}

double median(std::vector<double>& t) {
    std::sort(t.begin(), t.end());
    return t.size() % 2 != 0 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: program_timer ROUNDS INPUT OUTPUT PROGRAM...\n");
        return 2;
    }
    const long rounds = std::strtol(argv[1], nullptr, 10);
    if (rounds < 1) {
        std::fprintf(stderr, "program_timer: ROUNDS must be at least 1\n");
        return 2;
    }
    const char* input = argv[2];
    const char* output = argv[3];
    const int programs = argc - 4;
    std::vector<std::vector<double>> wall(static_cast<std::size_t>(programs));
    std::vector<std::vector<double>> cpu(static_cast<std::size_t>(programs));
    // A first run of each, untimed, brings the files and libraries into the page cache.
    for (int p = 0; p < programs; ++p)
        if (timed_run(argv[4 + p], input, output).wall_us < 0) return 1;
    for (long r = 0; r < rounds; ++r) {
        for (int p = 0; p < programs; ++p) {
            const run_time t = timed_run(argv[4 + p], input, output);
            if (t.wall_us < 0) return 1;
            wall[static_cast<std::size_t>(p)].push_back(t.wall_us);
            cpu[static_cast<std::size_t>(p)].push_back(t.cpu_us);
        }
    }
    for (int p = 0; p < programs; ++p) {
        std::vector<double>& w = wall[static_cast<std::size_t>(p)];
        const double mean = std::accumulate(w.begin(), w.end(), 0.0) / static_cast<double>(w.size());
        const double middle = median(w);
        std::printf("%.1f\t%.1f\t%.1f\t%.1f\t%s\n", middle, mean, w.front(), median(cpu[static_cast<std::size_t>(p)]),
                    argv[4 + p]);
    }
    return 0;
}
