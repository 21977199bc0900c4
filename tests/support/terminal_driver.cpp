// terminal_driver PROGRAM [ROWS COLUMNS]: PROGRAM at a terminal of its own (pty_session,
// set up as one that a person types at, with the screen of terminal_screen), driven by
// commands on standard input, a line each, for test code that is not C++ (the web
// build's tests compare the page with it). Each command has one line of answer on
// standard output:
//   start            waits until PROGRAM first reads its input (or ends)
//   send HEX         types the bytes, then waits until PROGRAM reads again (or ends)
//   ahead HEX ROW COLUMN
//                    types the bytes and waits until the cursor is at ROW, COLUMN: keys
//                    typed before PROGRAM reads, which the terminal echoes at once
// start and send answer "running HEX" while PROGRAM waits, "ended CODE HEX" once it has
// ended and all it wrote is on the screen, HEX being the screen's rows (CODE -1 for a
// signal); ahead answers "typed HEX". A wait that times out answers "failed TEXT", the
// session's log. Typed keys are the bytes a terminal sends for them: "\r" Enter, "\x7f"
// Backspace, "\x03" Ctrl-C.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "process_state.h"
#include "pty_session.h"
#include "terminal_screen.h"

namespace {

using test_support::pty_session;
using test_support::terminal_screen;

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::string unhex(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

class driver {
public:
    driver(const std::string& program, int rows, int columns)
        : screen_(rows, columns), session_(program, screen_.attached({.typed_by_a_person = true})) {}

    std::string answer(const std::string& line) {
        std::istringstream words(line);
        std::string command, keys;
        words >> command >> keys;
        if (command == "start") {
            // A program may be started by a shell that reads something else first: the
            // read that counts is the one from the terminal.
            auto reads = session_.shows([&](const std::string&) {
                return (test_support::sleeps_in_read(session_.pid(), 0) && input_is_terminal()) || !session_.running();
            });
            if (!reads) return failed(reads);
            return state(session_.running() ? session_.waits_for_input() : testing::AssertionFailure());
        }
        if (command == "send") {
            session_.send(unhex(keys));
            return state(session_.waits_for_next_input());
        }
        if (command == "ahead") {
            int row = 0, column = 0;
            words >> row >> column;
            session_.send(unhex(keys));
            auto at = session_.shows([&](const std::string&) {
                return screen_.cursor_row() == row && screen_.cursor_column() == column;
            });
            return at ? "typed " + hex(screen_.rows()) : failed(at);
        }
        return "failed unknown command " + command;
    }

private:
    bool input_is_terminal() {
        char target[64] = {};
        const std::string link = "/proc/" + std::to_string(session_.pid()) + "/fd/0";
        return readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string_view(target).starts_with("/dev/pts/");
    }

    std::string state(const testing::AssertionResult& waits) {
        if (waits) return "running " + hex(screen_.rows());
        if (session_.running() && !session_.closed()) return failed(waits);
        const int code = session_.exit_code();
        return "ended " + std::to_string(code) + " " + hex(screen_.rows());
    }

    static std::string failed(const testing::AssertionResult& why) {
        std::string text = why.message();
        for (char& c : text)
            if (c == '\n') c = ' ';
        return "failed " + text;
    }

    terminal_screen screen_;
    pty_session session_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: terminal_driver PROGRAM [ROWS COLUMNS]\n");
        return 2;
    }
    const int rows = argc == 4 ? std::atoi(argv[2]) : 24;
    const int columns = argc == 4 ? std::atoi(argv[3]) : 80;
    driver d(argv[1], rows, columns);
    for (std::string line; std::getline(std::cin, line);) std::cout << d.answer(line) << std::endl;
}
