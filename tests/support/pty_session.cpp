/*
 * Runs a program on a new pseudo-terminal and lets a test type at it, signal it and wait for what
 * it shows or does. The constructor forks the child and keeps the terminal's master end in
 * master_; send writes keys to it, and receive is the one place that reads it, appending to
 * output_. The waiting methods repeat a check, a call to receive and a look at the deadline, so
 * the terminal goes on being drained while the test waits. How the child ended is kept in running_
 * and status_, which the methods that judge the ending read after wait_for_end.
 */
#include "pty_session.h"

#include "process.h"
#include "process_state.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace test_support {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Although it does nothing, a handler interrupts waitpid with EINTR, which lead answers by waiting
// again.
void let_be(int) {}

// The session leader of pty_options::under_a_shell: it waits for the program and ends as
// it did. Only async-signal-safe calls: it runs between fork and exec.
[[noreturn]] void lead(pid_t program) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction action {};
    action.sa_handler = let_be;
    sigaction(SIGHUP, &action, nullptr);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSIGNALED(status)) _exit(WEXITSTATUS(status));
    ::signal(WTERMSIG(status), SIG_DFL);
    // The leader dies of the program's own signal, so that the test's waitpid sees the same status
    // as from the program itself. The default action is restored first because SIGINT and SIGQUIT
    // are ignored above and SIGHUP is caught. The exit after it is reached only if the signal does
    // not end the leader: for SIGTERM, 15, the code is 143.
    kill(getpid(), WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
}

// Never negative, since poll takes a negative timeout as no limit. The cast drops fractions, so
// with less than 1 ms left this gives 0 and the deadline counts as reached.
milliseconds until(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return left > 0ms ? left : 0ms;
}

}  // namespace

std::string escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default:
                if (byte >= 0x20 && byte < 0x7F) {
                    out += c;
                } else {
                    char hex[8];
                    // The unsigned byte keeps this to two digits: 0xD0 gives \xD0, four characters
                    // and the terminator. A negative char would be widened and print as FFFFFFD0.
                    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                    out += hex;
                }
        }
    }
    return out;
}

pty_session::pty_session(const std::string& program, const std::string& stdout_file)
    : pty_session(program, pty_options{.stdout_file = stdout_file}) {}

pty_session::pty_session(const std::string& program, const pty_options& options)
    : start_(std::chrono::steady_clock::now()) {
    // Everything the child needs is made before the fork: between fork and exec it may
    // only make async-signal-safe calls.
    // A runner (an emulator) comes first and gets the program as its first argument; it
    // is found on the PATH.
    std::vector<char*> argv;
    // argv and envp hold bare pointers into the runner's name, program, options and
    // program_settings, so those must stay alive and unchanged until the fork copies them into the
    // child.
    if (const char* runner = program_runner(); runner != nullptr) argv.push_back(const_cast<char*>(runner));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
    const std::vector<std::string> program_settings = settings_for_runner(options.environment);
    for (const std::string& setting : program_settings) envp.push_back(const_cast<char*>(setting.c_str()));
    envp.push_back(nullptr);
    const char* out_file = options.stdout_file.empty() ? nullptr : options.stdout_file.c_str();
    winsize size{};
    size.ws_row = options.rows;
    size.ws_col = options.columns;
    terminal_ = options.terminal;

    slow_reader_ = options.slow_reader;
    int program_pid[2] = {-1, -1};  // the leader tells the program's pid through it
    if (options.under_a_shell && pipe2(program_pid, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "forkpty");
    if (pid_ == 0 && options.under_a_shell) {
        // The leader never comes back from lead. The grandchild goes on to become the program; so
        // does the child itself when this fork fails, and then no pid is sent and pid_ keeps the
        // value from forkpty.
        const pid_t program_child = fork();
        if (program_child > 0) {
            (void)!write(program_pid[1], &program_child, sizeof program_child);
            lead(program_child);
        }
    }
    if (pid_ == 0) {
        // The signal mask and ignored signals pass through exec, so the test process's own would
        // otherwise reach the program. The defaults come before ignored_signals, so that a signal
        // in both lists ends up ignored.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        constexpr int defaults[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
        for (int s : defaults) ::signal(s, SIG_DFL);
        for (int s : options.ignored_signals) ::signal(s, SIG_IGN);
        if (options.raw_input) {
            termios settings{};
            tcgetattr(0, &settings);
            settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
            settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
            // With VMIN 1 and VTIME 0 a read returns as soon as one byte is there, and waits for
            // it without limit.
            settings.c_cc[VMIN] = 1;
            settings.c_cc[VTIME] = 0;
            tcsetattr(0, TCSANOW, &settings);
        }
        if (options.typed_by_a_person) {
            // Read afresh, so that these flags add to the changes of raw_input when both options
            // are set.
            termios settings{};
            tcgetattr(0, &settings);
            settings.c_iflag |= IUTF8;
            settings.c_lflag |= NOFLSH;
            tcsetattr(0, TCSANOW, &settings);
        }
        if (out_file != nullptr) {
            int fd = open(out_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // A failure here, like a failed exec below, reaches the test as exit code 127.
            if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
            close(fd);
        }
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // A later session's child must not hold this terminal open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    waited_ = pid_;
    if (options.under_a_shell) {
        // waitpid works only on the test's own children, so waited_ keeps the leader while pid_
        // moves on to the program. This write end is closed before the read, which would otherwise
        // block for ever when no pid is written.
        close(program_pid[1]);
        pid_t program_child = -1;
        if (read(program_pid[0], &program_child, sizeof program_child) == sizeof program_child) pid_ = program_child;
        close(program_pid[0]);
    }
}

pty_session::~pty_session() {
    if (running_) {
        // Killing the leader alone might leave the program running. Without a leader both pids are
        // the same, and the second kill is harmless because the child keeps its pid until waitpid
        // reaps it.
        kill(pid_, SIGKILL);
        kill(waited_, SIGKILL);
        waitpid(waited_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void pty_session::signal(int signal_number) {
    sent_.push_back("at " + std::to_string(elapsed().count()) + " ms: signal " + std::to_string(signal_number));
    // A reaped child's pid may pass to another process, so nothing is sent then, though the
    // attempt is logged.
    if (running_) kill(pid_, signal_number);
}

testing::AssertionResult pty_session::took_signal(int signal_number, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Unqualified, took_signal would mean this member. receive(1ms) paces the checks and takes
    // output, so that the program is not held up by a full terminal.
    while (!test_support::took_signal(pid_, signal_number)) {
        if (!still_running() || !receive(1ms) || until(deadline) == 0ms)
            return testing::AssertionFailure() << "the program did not take signal " << signal_number << "\n" << log();
    }
    return testing::AssertionSuccess();
}

void pty_session::hang_up() {
    sent_.push_back("at " + std::to_string(elapsed().count()) + " ms: hang-up");
    close(master_);
    // With -1, receive only sleeps, edits_lines says false, the destructor closes nothing, and
    // send throws for non-empty keys.
    master_ = -1;
}

milliseconds pty_session::elapsed() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start_);
}

void pty_session::send(std::string_view keys) {
    // Logged before the write, so that the log has the keys even when the write throws.
    sent_.push_back("at " + std::to_string(elapsed().count()) + " ms: \"" + escaped(keys) + "\"");
    while (!keys.empty()) {
        ssize_t n = write(master_, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "write to terminal");
        // A write may take only part of the keys: if 3 of 5 bytes go, the next turn sends the last
        // 2.
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool pty_session::receive(milliseconds wait) {
    if (master_ < 0) {
        // tv_nsec must stay below one second; the callers wait at most 100 ms, which is
        // 100,000,000 ns.
        timespec pause{0, static_cast<long>(std::chrono::nanoseconds(wait).count())};
        nanosleep(&pause, nullptr);
        return false;
    }
    pollfd p{master_, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(wait.count()));
    // True says that the terminal is open, not that bytes came: a timeout or an interrupted poll
    // ends here too.
    if (ready <= 0) return true;
    char buffer[4096];
    ssize_t n = read(master_, buffer, slow_reader_ ? 200 : sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        if (terminal_) terminal_(std::string_view(buffer, static_cast<std::size_t>(n)));
        if (slow_reader_) {
            timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }
    // Once the program and everything it started have closed the terminal, the master
    // reads EIO.
    if (n < 0 && errno == EINTR) return true;
    closed_ = true;
    return false;
}

std::string pty_session::log() const {
    std::string text = "after " + std::to_string(elapsed().count()) + " ms, received " +
                       std::to_string(output_.size()) + " bytes: \"" + escaped(output_) + "\"\n";
    text += sent_.empty() ? "sent nothing\n" : "sent:\n";
    for (const auto& line : sent_) text += "  " + line + "\n";
    return text;
}

testing::AssertionResult pty_session::expect(std::string_view text, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Searching again from matched_ before each read finds text that came earlier or was split
        // over two reads. A 3-byte text found at 10 sets matched_ to 13, where the next search
        // starts.
        auto found = output_.find(text, matched_);
        if (found != std::string::npos) {
            matched_ = found + text.size();
            return testing::AssertionSuccess();
        }
        bool open = receive(std::min(until(deadline), milliseconds{50}));
        if (!open || until(deadline) == 0ms) {
            return testing::AssertionFailure()
                   << "expected \"" << escaped(text) << "\" after byte " << matched_ << "; "
                   << (open ? "timed out" : "the terminal closed") << "\n" << log();
        }
    }
}

testing::AssertionResult pty_session::shows(const std::function<bool(const std::string&)>& complete,
                                            milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Sees all of output_, even what expect has moved past, and leaves matched_ alone.
    while (!complete(output_)) {
        bool open = receive(std::min(until(deadline), milliseconds{50}));
        if (!open || until(deadline) == 0ms) {
            return testing::AssertionFailure() << "the screen is not complete; "
                                               << (open ? "timed out" : "the terminal closed") << "\n" << log();
        }
    }
    return testing::AssertionSuccess();
}

bool pty_session::blocked_in_input_read() const { return sleeps_in_read(pid_, 0); }

bool pty_session::still_running() {
    // Once the child is reaped, another waitpid would fail, so running_ prevents it and status_
    // keeps the result.
    if (running_ && waitpid(waited_, &status_, WNOHANG) == waited_) running_ = false;
    return running_;
}

testing::AssertionResult pty_session::waits_for_input(milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!blocked_in_input_read()) {
        if (!running_ || !receive(1ms) || until(deadline) == 0ms) {
            return testing::AssertionFailure()
                   << "the program did not wait for input\n" << log();
        }
    }
    // The baseline that waits_for_next_input must see exceeded.
    reads_at_last_wait_ = finished_transfers(pid_);
    return testing::AssertionSuccess();
}

testing::AssertionResult pty_session::waits_for_next_input(milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // A wait for input that the program sleeps in while no read or write finishes is the
    // one after those counted; it is a new one once the program has read or written
    // since the wait found last time: between two waits it takes the answer, or writes
    // its next line.
    for (;;) {
        const long before = finished_transfers(pid_);
        const bool reading = blocked_in_input_read();
        // The count is taken on both sides of the check, so that a read finishing in between is
        // noticed. With 7 at the last wait, an answer read and a line written make 9: the wait is
        // new if 9 is seen twice. The initial -1 lets any known count pass, while an unknown
        // count, also -1, never does.
        if (reading && before > reads_at_last_wait_ && finished_transfers(pid_) == before) {
            reads_at_last_wait_ = before;
            return testing::AssertionSuccess();
        }
        if (!still_running()) return testing::AssertionFailure() << "the program ended\n" << log();
        if (!receive(1ms) || until(deadline) == 0ms) {
            return testing::AssertionFailure() << "the program did not wait for more input\n" << log();
        }
    }
}

bool pty_session::wait_for_end(milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool killed = false;
    while (running_) {
        pid_t done = waitpid(waited_, &status_, WNOHANG);
        if (done == waited_) {
            running_ = false;
        } else if (until(deadline) == 0ms) {
            kill(pid_, SIGKILL);
            kill(waited_, SIGKILL);
            waitpid(waited_, &status_, 0);
            running_ = false;
            killed = true;
        } else {
            // Output is taken while waiting, since a program blocked on a full terminal could not
            // end.
            receive(10ms);
        }
    }
    // The last bytes may still be in the terminal after the end. Reading stops when it closes, or
    // one second past the original deadline if some other process holds it open.
    while (receive(std::min(until(deadline + 1s), milliseconds{100})) && until(deadline + 1s) > 0ms) {
    }
    return !killed;
}

testing::AssertionResult pty_session::ends_by_signal(int signal_number, milliseconds timeout) {
    if (!wait_for_end(timeout)) return testing::AssertionFailure() << "the program did not end; killed it\n" << log();
    // waitpid is called without flags that report stopped children, so status_ tells of either an
    // exit or a signal.
    if (WIFEXITED(status_))
        return testing::AssertionFailure() << "the program exited with " << WEXITSTATUS(status_) << "\n" << log();
    if (WTERMSIG(status_) != signal_number)
        return testing::AssertionFailure() << "the program ended by signal " << WTERMSIG(status_) << "\n" << log();
    return testing::AssertionSuccess();
}

int pty_session::exit_code(milliseconds timeout) {
    if (!wait_for_end(timeout) || !WIFEXITED(status_)) return -1;
    return WEXITSTATUS(status_);
}

bool pty_session::edits_lines() const {
    termios settings{};
    // On Linux the master reports the settings of the terminal's other end.
    return master_ >= 0 && tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) != 0;
}

testing::AssertionResult pty_session::exits_with(int code, milliseconds timeout) {
    if (!wait_for_end(timeout)) return testing::AssertionFailure() << "the program did not end; killed it\n" << log();
    if (!WIFEXITED(status_)) {
        return testing::AssertionFailure()
               << "the program ended by signal " << WTERMSIG(status_) << "\n" << log();
    }
    // The status holds the low eight bits of the code: a program that calls exit(256) is seen as
    // 0.
    if (WEXITSTATUS(status_) != code) {
        return testing::AssertionFailure()
               << "exit code " << WEXITSTATUS(status_) << ", expected " << code << "\n" << log();
    }
    return testing::AssertionSuccess();
}

}  // namespace test_support
