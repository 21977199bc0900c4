#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace test_support {

namespace {

// In TMPDIR when it is set, so that a run can keep what its killed tests leave behind
// in a folder of its own.
std::string new_temporary_path() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/console-test-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return name;
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the program stopped reading: the rest is not wanted
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Waits until the program has taken every byte of the pipe, or its reading end is gone.
void wait_until_drained(int fd) {
    for (;;) {
        int pending = 0;
        if (ioctl(fd, FIONREAD, &pending) != 0 || pending == 0) return;
        pollfd p{fd, 0, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLERR) != 0) return;
        timespec pause{0, 20'000};
        nanosleep(&pause, nullptr);
    }
}

// `input` in options.pieces, each written once the pipe is empty again, so that no read
// of the program takes bytes of two pieces.
void write_in_pieces(int fd, std::string_view input, const run_options& options) {
    for (std::size_t i = 0; !input.empty(); ++i) {
        std::size_t size = options.pieces[i % options.pieces.size()];
        if (size == 0 || size > input.size()) size = input.size();
        wait_until_drained(fd);
        write_all(fd, input.substr(0, size));
        input.remove_prefix(size);
    }
}

// The whole standard input of a run: options.repeated, repeat_count times, then `input`.
void write_input(int fd, std::string_view input, const run_options& options) {
    for (std::size_t i = 0; i < options.repeat_count; ++i) write_all(fd, options.repeated);
    if (options.input == input_kind::pipe && !options.pieces.empty()) {
        write_in_pieces(fd, input, options);
    } else {
        write_all(fd, input);
    }
}

// Kills the program if it is still running when the limit has passed. The program is
// reaped only after the watchdog has stopped, so its process id cannot have been given
// to another process when the watchdog kills.
class watchdog {
public:
    watchdog(pid_t pid, std::chrono::milliseconds limit) {
        if (limit.count() == 0) return;
        thread_ = std::thread([this, pid, limit] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, limit, [this] { return program_ended_; })) {
                kill(pid, SIGKILL);
                fired_ = true;
            }
        });
    }
    // Call once the program has ended and before it is reaped; true if it was killed.
    bool stop() {
        if (!thread_.joinable()) return false;
        {
            std::lock_guard lock(mutex_);
            program_ended_ = true;
        }
        ended_.notify_one();
        thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool program_ended_ = false;
    bool fired_ = false;
    std::thread thread_;
};

std::string read_all(int fd) {
    std::string out;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return out;
        out.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

const char* program_runner() {
    const char* runner = std::getenv("CONSOLE_TEST_RUNNER");
    if (runner != nullptr && *runner != '\0') return runner;
#ifdef CONSOLE_TEST_EMULATOR
    return CONSOLE_TEST_EMULATOR;
#else
    return nullptr;
#endif
}

std::vector<std::string> settings_for_runner(const std::vector<std::string>& settings) {
#ifdef CONSOLE_TEST_EMULATOR
    // The emulator is a program of this machine that its loader starts first: a library to
    // load first into the program goes to the program's loader alone (qemu-user's
    // QEMU_SET_ENV), or this machine's loader refuses it with a message on standard error.
    if (const char* runner = program_runner(); runner != nullptr && std::string_view(runner) == CONSOLE_TEST_EMULATOR) {
        std::vector<std::string> out;
        for (const std::string& setting : settings)
            out.push_back(setting.starts_with("LD_PRELOAD=") ? "QEMU_SET_ENV=" + setting : setting);
        return out;
    }
#endif
    return settings;
}

std::string program_command(const std::string& path) {
    const char* runner = program_runner();
    return (runner != nullptr ? std::string("'") + runner + "' '" : std::string("'")) + path + "'";
}

temporary_file::temporary_file() : path(new_temporary_path()) {}

temporary_file::~temporary_file() { unlink(path.c_str()); }

std::string temporary_file::contents() const {
    int fd = open(path.c_str(), O_RDONLY);
    std::string bytes = read_all(fd);
    close(fd);
    return bytes;
}

run_result run_program(const std::string& path, std::string_view input, const run_options& options) {
    // A program that ends before it has read all its input must not kill the test with
    // SIGPIPE: the writer's write fails instead, and the rest is not wanted.
    static const bool sigpipe_ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipe_ignored;
    std::optional<temporary_file> input_file, output_file;
    int input_pipe[2] = {-1, -1}, output_pipe[2] = {-1, -1};
    if (options.input == input_kind::file) {
        input_file.emplace();
        int fd = open(input_file->path.c_str(), O_WRONLY | O_TRUNC);
        write_input(fd, input, options);
        close(fd);
    } else if (options.input == input_kind::pipe && pipe2(input_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (options.output == output_kind::file) {
        output_file.emplace();
    } else if ((options.output == output_kind::pipe || options.output == output_kind::gone_reader) &&
               pipe2(output_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The reader goes before the program starts, or its first writes could still land.
    if (options.output == output_kind::gone_reader) {
        close(output_pipe[0]);
        output_pipe[0] = -1;
    }

    std::optional<temporary_file> error_file;
    if (options.capture_errors) error_file.emplace();
    // The argument and environment vectors are built before the fork: the child of a
    // process with threads may only make async-signal-safe calls until it execs. A runner
    // (CONSOLE_TEST_RUNNER) comes first and gets the program as its first argument.
    const char* runner = program_runner();
    std::vector<char*> argv;
    if (runner != nullptr) argv.push_back(const_cast<char*>(runner));
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The added settings come first, so that they win over the test's own of the same name.
    const std::vector<std::string> settings = settings_for_runner(options.environment);
    std::vector<char*> envp;
    for (const std::string& setting : settings) envp.push_back(const_cast<char*>(setting.c_str()));
    for (char** setting = environ; *setting != nullptr; ++setting) envp.push_back(*setting);
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        switch (options.input) {
            case input_kind::file: dup2(open(input_file->path.c_str(), O_RDONLY), 0); break;
            case input_kind::pipe: dup2(input_pipe[0], 0); break;
            case input_kind::closed: close(0); break;
        }
        switch (options.output) {
            case output_kind::file: dup2(open(output_file->path.c_str(), O_WRONLY | O_TRUNC), 1); break;
            case output_kind::pipe:
            case output_kind::gone_reader: dup2(output_pipe[1], 1); break;
            case output_kind::closed: break;  // below, once the file of standard error has its number
            case output_kind::full_device: dup2(open("/dev/full", O_WRONLY), 1); break;
            case output_kind::null_device: dup2(open("/dev/null", O_WRONLY), 1); break;
        }
        if (error_file) dup2(open(error_file->path.c_str(), O_WRONLY | O_TRUNC), 2);
        if (options.output == output_kind::closed) close(1);
        if (options.file_size_limit != RLIM_INFINITY) {
            rlimit limit{options.file_size_limit, options.file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The test runner may ignore these; the program must start with the defaults.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    watchdog hang_watch(pid, options.hang_limit);
    std::thread writer;
    if (options.input == input_kind::pipe) {
        close(input_pipe[0]);
        writer = std::thread([&] {
            write_input(input_pipe[1], input, options);
            close(input_pipe[1]);
        });
    }
    run_result result;
    if (output_pipe[1] >= 0) close(output_pipe[1]);
    if (output_pipe[0] >= 0) {
        result.output = read_all(output_pipe[0]);
        close(output_pipe[0]);
    }
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    result.hung = hang_watch.stop();
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.max_rss_kb = usage.ru_maxrss;
    if (writer.joinable()) writer.join();
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (output_file) result.output = output_file->contents();
    if (error_file) result.errors = error_file->contents();
    return result;
}

std::string cp866(std::string_view utf8) {
    iconv_t converter = iconv_open("CP866", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP866 converter");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* at = out.data();
    size_t out_left = out.size();
    size_t done = iconv(converter, &in, &in_left, &at, &out_left);
    iconv_close(converter);
    if (done == static_cast<size_t>(-1)) throw std::runtime_error("text without CP866 bytes");
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace test_support
