#include "terminal_screen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>

namespace test_support {

namespace {

// The lines of `text` with the empty ones at the end left out.
std::string without_empty_end(const std::string& text) {
    std::string out = text;
    while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
    return out == "\n" ? std::string() : out;
}

}  // namespace

terminal_screen::terminal_screen(int rows, int columns) : rows_(rows), columns_(columns) {
    std::remove(socket_.path.c_str());  // tmux makes the socket there
    std::remove(pipe_.path.c_str());
    if (mkfifo(pipe_.path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
    // Opened for reading as well, so that the open does not wait for cat.
    bytes_ = open(pipe_.path.c_str(), O_RDWR | O_CLOEXEC);
    if (bytes_ < 0) throw std::system_error(errno, std::generic_category(), "open the screen's pipe");
    // The pane's terminal passes the bytes unchanged (raw, no echo): they are drawn as the
    // program's terminal received them.
    tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows),
          "stty raw -echo; exec cat '" + pipe_.path + "'", ";", "set-option", "-g", "status", "off", ";",
          "set-option", "-g", "history-limit", "100000"});
}

terminal_screen::~terminal_screen() {
    tmux({"kill-server"});
    if (bytes_ >= 0) close(bytes_);
}

pty_options terminal_screen::attached(pty_options options) {
    options.rows = static_cast<unsigned short>(rows_);
    options.columns = static_cast<unsigned short>(columns_);
    options.terminal = [this](std::string_view bytes) { take(bytes); };
    return options;
}

void terminal_screen::take(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(bytes_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "write to the screen");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string terminal_screen::drawn(const std::vector<std::string>& command) {
    // tmux draws a pane's bytes in order: once the title set after them is the pane's,
    // all of them are on the screen.
    const std::string mark = "mark " + std::to_string(++marks_);
    take("\x1b]2;" + mark + "\x07");
    const auto deadline = std::chrono::steady_clock::now() + pty_session::default_timeout;
    while (tmux({"display-message", "-p", "-t", "0", "#{pane_title}"}) != mark + "\n") {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("tmux never drew the screen");
    }
    return tmux(command);
}

std::string terminal_screen::rows() {
    std::string out = drawn({"capture-pane", "-p", "-t", "0"});
    // capture-pane leaves out the empty rows at the end.
    int lines = 0;
    for (char c : out) lines += c == '\n';
    for (; lines < rows_; ++lines) out += "\n";
    return out;
}

std::string terminal_screen::text() { return without_empty_end(drawn({"capture-pane", "-p", "-S", "-", "-t", "0"})); }

int terminal_screen::cursor_row() { return std::stoi(drawn({"display-message", "-p", "-t", "0", "#{cursor_y}"})); }

int terminal_screen::cursor_column() { return std::stoi(drawn({"display-message", "-p", "-t", "0", "#{cursor_x}"})); }

std::string terminal_screen::tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-u", "-f", "/dev/null", "-S", socket_.path});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        // Not the caller's input, which a tmux client may read.
        int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(out[1], 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string answer;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0) answer.append(chunk, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return answer;
}

}  // namespace test_support
