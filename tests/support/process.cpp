#include "process.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace test_support {

namespace {

std::string temp_path() {
    char name[] = "/tmp/console-test-XXXXXX";
    int fd = mkstemp(name);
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

run_result run_program(const std::string& path, std::string_view input, const run_options& options) {
    std::string input_file, output_file;
    int input_pipe[2] = {-1, -1}, output_pipe[2] = {-1, -1};
    if (options.input == input_kind::file) {
        input_file = temp_path();
        int fd = open(input_file.c_str(), O_WRONLY | O_TRUNC);
        write_all(fd, input);
        close(fd);
    } else if (options.input == input_kind::pipe && pipe2(input_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (options.output == output_kind::file) {
        output_file = temp_path();
    } else if ((options.output == output_kind::pipe || options.output == output_kind::gone_reader) &&
               pipe2(output_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        switch (options.input) {
            case input_kind::file: dup2(open(input_file.c_str(), O_RDONLY), 0); break;
            case input_kind::pipe: dup2(input_pipe[0], 0); break;
            case input_kind::closed: close(0); break;
        }
        switch (options.output) {
            case output_kind::file: dup2(open(output_file.c_str(), O_WRONLY | O_TRUNC), 1); break;
            case output_kind::pipe:
            case output_kind::gone_reader: dup2(output_pipe[1], 1); break;
            case output_kind::closed: close(1); break;
            case output_kind::full_device: dup2(open("/dev/full", O_WRONLY), 1); break;
            case output_kind::null_device: dup2(open("/dev/null", O_WRONLY), 1); break;
        }
        if (options.file_size_limit != RLIM_INFINITY) {
            rlimit limit{options.file_size_limit, options.file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The test runner may ignore these; the program must start with the defaults.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::thread writer;
    if (options.input == input_kind::pipe) {
        close(input_pipe[0]);
        writer = std::thread([&] {
            write_all(input_pipe[1], input);
            close(input_pipe[1]);
        });
    }
    run_result result;
    if (output_pipe[0] >= 0) {
        close(output_pipe[1]);
        if (options.output == output_kind::gone_reader) {
            close(output_pipe[0]);
        } else {
            result.output = read_all(output_pipe[0]);
            close(output_pipe[0]);
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (writer.joinable()) writer.join();
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (!output_file.empty()) {
        int fd = open(output_file.c_str(), O_RDONLY);
        result.output = read_all(fd);
        close(fd);
        unlink(output_file.c_str());
    }
    if (!input_file.empty()) unlink(input_file.c_str());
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
