// The screen of a terminal fed with what a pty_session receives: the text a person at the
// terminal reads, and where the cursor stands. tmux draws it, as xterm would (the bytes go
// through a pane of a tmux server of the screen's own, unchanged), so that the wrapping,
// the moves of Backspace at a row's edges and the controls that show nothing are those
// of the terminals people use. Plugged into a session by its options
// (terminal_screen::attached).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "process.h"
#include "pty_session.h"

namespace test_support {

class terminal_screen {
public:
    terminal_screen(int rows, int columns);
    ~terminal_screen();
    terminal_screen(const terminal_screen&) = delete;
    terminal_screen& operator=(const terminal_screen&) = delete;

    // The session's options with the screen plugged in: its size, and every byte the
    // session receives goes to the screen.
    pty_options attached(pty_options options);

    // Takes bytes the program wrote.
    void take(std::string_view bytes);

    // The lines that scrolled off the top, then the screen's rows; each without its
    // trailing blanks, and no empty lines at the end. Lines end in "\n".
    std::string text();
    // The screen's rows alone, each without its trailing blanks and ending in "\n".
    std::string rows();
    int cursor_row();
    int cursor_column();

private:
    // tmux's answer to a command, once it has drawn every byte taken so far.
    std::string drawn(const std::vector<std::string>& command);
    std::string tmux(std::vector<std::string> arguments);

    int rows_;
    int columns_;
    temporary_file socket_;
    temporary_file pipe_;
    int bytes_ = -1;  // the pipe to the pane, whose cat passes what it is given to tmux
    long marks_ = 0;  // the marks sent, each a title the pane takes after all before it
};

}  // namespace test_support
