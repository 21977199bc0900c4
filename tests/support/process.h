// Runs a program with its standard input and output redirected, as a script or a pipe
// would, and collects its output bytes and its end.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

enum class input_kind {
    file,    // a regular file holding the input
    pipe,    // a pipe written by the test and then closed
    closed,  // no standard input at all
};

enum class output_kind {
    file,         // a regular file, read back after the program ended
    pipe,         // a pipe read by the test
    closed,       // no standard output at all
    full_device,  // /dev/full: every write fails with "no space left"
    null_device,  // /dev/null: a character device that is not a terminal
    gone_reader,  // a pipe whose reading end is already closed
};

struct run_options {
    input_kind input = input_kind::file;
    output_kind output = output_kind::file;
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE of the program
    // Standard input holds `repeated` `repeat_count` times and then `input`; through a
    // pipe, a large input is streamed without ever being held whole.
    std::string_view repeated = {};
    std::size_t repeat_count = 0;
    // Through a pipe, `input` goes in pieces of these sizes, taken in turn (0: all the
    // rest); each is written only once the program has taken the one before, so that every
    // read of the program ends at or before the end of a piece.
    std::vector<std::size_t> pieces = {};
    // A program still running after this long is killed and reported as hung; 0 waits
    // for ever. A limit to catch hangs, not a measure of speed.
    std::chrono::milliseconds hang_limit{0};
    // The program's arguments after its name, and NAME=VALUE settings added to the
    // test's environment.
    std::vector<std::string> arguments = {};
    std::vector<std::string> environment = {};
    // Standard error goes to a file read back into run_result::errors; otherwise it is
    // the test's own.
    bool capture_errors = false;
};

struct run_result {
    std::string output;  // the bytes the program wrote, when they can be read back
    std::string errors;  // what it wrote to standard error, with options.capture_errors
    int exit_code = -1;  // -1 when the program ended by a signal
    int signal = 0;      // the signal that ended it, or 0
    bool hung = false;   // killed after options.hang_limit
    // The peak resident memory of the process, as wait4 reports it. It counts the copy of
    // the test process made by the fork before the program was started, so only runs from
    // the same test process compare.
    long max_rss_kb = 0;
};

// The program that starts the one under test, from the environment variable
// CONSOLE_TEST_RUNNER ("wine" for the Windows programs), else the emulator of a cross
// build (qemu-user), or null when the programs are started directly.
const char* program_runner();

// The environment settings to give the runner for the program it starts: as they are,
// but for an emulator, which passes some on to the program in a form of its own.
std::vector<std::string> settings_for_runner(const std::vector<std::string>& settings);

// The shell command that starts the program at `path`: through the runner, if any.
std::string program_command(const std::string& path);

run_result run_program(const std::string& path, std::string_view input, const run_options& options = {});

// A file of the test's own in the temporary folder, empty at first and removed when the
// object goes.
struct temporary_file {
    temporary_file();
    ~temporary_file();
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    std::string contents() const;

    const std::string path;
};

// The CP866 bytes of UTF-8 text, by the C library's converter; for writing the expected
// output of a program in readable form.
std::string cp866(std::string_view utf8);

}  // namespace test_support
