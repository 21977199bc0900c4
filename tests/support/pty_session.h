// A program started on a pseudo-terminal of its own, driven the way a user at a terminal
// drives it: keys go in, the screen's bytes come out.
//
// The terminal has the line discipline's defaults (canonical input, echo, ICRNL, ONLCR,
// ISIG), so typed text is echoed, the Enter key (CR) reaches the program as LF, every LF
// the program writes arrives as CR LF, Ctrl-C raises SIGINT and Ctrl-D ends the input.
// Every wait has a timeout; on failure the result carries the bytes received so far,
// escaped, and what was sent when.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace test_support {

// How a session starts, beyond the defaults.
struct pty_options {
    std::string stdout_file = {};             // when not empty, created (or truncated) as standard output
    std::vector<std::string> arguments = {};  // after the program's name
    // Raw input: no line editing (ICANON off) and no CR to LF (ICRNL off), so every key
    // reaches the program as it is typed and the Enter key as CR; Ctrl-C still interrupts.
    bool raw_input = false;
    std::vector<int> ignored_signals = {};    // ignored when the program starts, as a shell's trap "" does
    std::vector<std::string> environment = {};  // NAME=VALUE settings added to the test's environment
    // The program runs under a session leader of its own, as under a shell: a closed
    // terminal then sends SIGHUP to that leader alone, which lets it be and passes
    // nothing on, as a shell that has yet to pass it on. The leader ends as the program
    // did; pid() is the program's.
    bool under_a_shell = false;
    // The terminal's reader takes 200 bytes every 10 ms, as a slow line does.
    bool slow_reader = false;
    // As a terminal that people type at is set up: Backspace erases a whole UTF-8
    // character (IUTF8), and Ctrl-C keeps what the terminal has not yet shown (NOFLSH),
    // as a terminal that shows each key's echo before the next key comes.
    bool typed_by_a_person = false;
    unsigned short rows = 24;
    unsigned short columns = 80;
    // When set, sees every byte the terminal shows as it arrives (a screen, say).
    std::function<void(std::string_view)> terminal = {};
};

class pty_session {
public:
    static constexpr std::string_view ctrl_c = "\x03";
    static constexpr std::string_view ctrl_d = "\x04";
    // Generous: a limit for a program that never gets there, not a measure of its speed.
    static constexpr std::chrono::milliseconds default_timeout{30000};

    // Starts `program` (no arguments) on a new terminal, 80x24 unless the options say
    // otherwise: standard input, output and
    // error are the terminal, except that a non-empty `stdout_file` is created (or
    // truncated) and made standard output instead.
    explicit pty_session(const std::string& program, const std::string& stdout_file = {});
    pty_session(const std::string& program, const pty_options& options);
    ~pty_session();  // a program still running is killed
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    void send(std::string_view keys);

    // Waits until `text` arrives after the end of the previous match, and moves past it.
    testing::AssertionResult expect(std::string_view text,
                                    std::chrono::milliseconds timeout = default_timeout);

    // Waits until everything the terminal has shown satisfies `complete`. A key that
    // interrupts (Ctrl-C) makes the terminal discard the output it has not yet passed on,
    // so a test that checks the screen afterwards first waits here for what must be on it.
    testing::AssertionResult shows(const std::function<bool(const std::string&)>& complete,
                                   std::chrono::milliseconds timeout = default_timeout);

    // Waits until the program sleeps in a read of its standard input: it asks for input
    // and has none. Checked in /proc, so no guess at how long the program needs.
    testing::AssertionResult waits_for_input(std::chrono::milliseconds timeout = default_timeout);

    // The same for a read that began after the one the previous wait found, so that the
    // keys sent since have been taken: a dialogue can answer wait after wait without
    // knowing what the program shows in between. Fails at once when the program ends.
    testing::AssertionResult waits_for_next_input(std::chrono::milliseconds timeout = default_timeout);

    // Waits for the program to end (killing it on timeout) and collects the screen's last
    // bytes; succeeds when it exited normally with `code`.
    testing::AssertionResult exits_with(int code, std::chrono::milliseconds timeout = default_timeout);
    // The same wait; the code the program exited with, or -1 when a signal ended it (or
    // it had to be killed).
    int exit_code(std::chrono::milliseconds timeout = default_timeout);
    bool running() { return still_running(); }
    // The program and all it started have closed the terminal: it is ending.
    bool closed() const { return closed_; }

    // The terminal's own line editing is on (ICANON): a program that has turned it off
    // reads every key as it comes.
    bool edits_lines() const;

    // Sends the program a signal, as another process would.
    void signal(int signal_number);
    // Waits until the program has taken `signal_number` (its handler, if any, has run).
    testing::AssertionResult took_signal(int signal_number, std::chrono::milliseconds timeout = default_timeout);
    // Closes the terminal, as when its window is closed: the program, its session leader,
    // receives SIGHUP, and the terminal's output is gone.
    void hang_up();
    // Waits for the program to end (killing it on timeout); succeeds when a signal,
    // `signal_number`, ended it.
    testing::AssertionResult ends_by_signal(int signal_number, std::chrono::milliseconds timeout = default_timeout);

    pid_t pid() const { return pid_; }

    // Every byte the terminal showed so far, echo included.
    const std::string& output() const { return output_; }

private:
    // Reads what the terminal has within `wait`; false once the terminal is closed.
    bool receive(std::chrono::milliseconds wait);
    bool blocked_in_input_read() const;
    // Reaps the program if it has ended; false once it has.
    bool still_running();
    // Waits for the end, reaping the program; false when it had to be killed.
    bool wait_for_end(std::chrono::milliseconds timeout);
    std::string log() const;
    std::chrono::milliseconds elapsed() const;

    int master_ = -1;
    pid_t pid_ = -1;
    pid_t waited_ = -1;  // the child to wait for: the program, or the leader it runs under
    bool slow_reader_ = false;
    bool running_ = true;
    bool closed_ = false;
    int status_ = 0;
    std::string output_;
    std::size_t matched_ = 0;
    long reads_at_last_wait_ = -1;  // finished reads and writes when a wait last found the program reading
    std::vector<std::string> sent_;
    std::function<void(std::string_view)> terminal_;
    std::chrono::steady_clock::time_point start_;
};

// The bytes with \r, \n, \t, \\ and \" escaped and every other byte outside printable
// ASCII as \xHH.
std::string escaped(std::string_view bytes);

}  // namespace test_support
