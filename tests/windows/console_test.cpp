// The Windows programs at a console: Wine gives a program started on a terminal a real
// console there, on which GetConsoleMode succeeds and WriteConsoleW writes. Each case runs
// in a tmux window of its own; keys go in with send-keys (or through typist.exe, for the
// keys a terminal cannot send to Wine's console), the screen comes back as text with
// capture-pane. The screen is what a person reads: the console's echo of each typed line,
// and the Russian texts as the characters they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process.h"

namespace {

using namespace std::chrono_literals;

// `s` as one word of a shell command, whatever it holds.
std::string in_quotes(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string program(const char* name) { return std::string(WINDOWS_BIN) + "/" + name + ".exe"; }

std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
    return out;
}

// A tmux server of the test's own, with one window running the command under Wine; the
// window stays after the command has ended, so that its last screen can be read.
class console_window {
public:
    // `command` is run by the shell in the window, `stdout_file` (if any) its output, and
    // the output of `input_command` (if any) its input.
    explicit console_window(const std::string& command, const std::string& stdout_file = {},
                            const std::string& input_command = {}) {
        std::remove(socket_.path.c_str());  // tmux makes the socket there
        std::string run = "{ " + command + (stdout_file.empty() ? "" : " > " + in_quotes(stdout_file)) +
                          "; echo $? > " + in_quotes(exit_file_.path) + "; }";
        if (!input_command.empty()) run = input_command + " | " + run;
        std::remove(exit_file_.path.c_str());
        tmux("-f /dev/null new-session -d -x 200 -y 50 " + in_quotes(run) + " \\; set-option remain-on-exit on");
    }
    ~console_window() { tmux("kill-server"); }
    console_window(const console_window&) = delete;
    console_window& operator=(const console_window&) = delete;

    // Keys as tmux names them: "Enter", "C-c", or literal text with literal = true.
    void send(const std::string& keys, bool literal = false) {
        tmux(std::string("send-keys -t 0 ") + (literal ? "-l -- " : "") + in_quotes(keys));
    }
    void type_line(const std::string& text) {
        if (!text.empty()) send(text, true);
        send("Enter");
    }

    // The screen's lines without their trailing blanks, and no empty lines at the end.
    std::string screen() {
        // From the start of the history: the console's last lines may push the first ones off.
        std::istringstream lines(tmux("capture-pane -p -S - -t 0"));
        std::string out, pending;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Pane is dead", 0) == 0) break;  // tmux's own line, once the command has ended
            line.erase(line.find_last_not_of(' ') + 1);
            pending += line + "\n";
            if (!line.empty()) {
                out += pending;
                pending.clear();
            }
        }
        return out;
    }

    // Waits until the screen ends with `text` (which may span lines). A line end at the
    // end of either does not count: the cursor's line shows nothing of it.
    testing::AssertionResult shows(std::string text) {
        if (!text.empty() && text.back() == '\n') text.pop_back();
        for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
            std::string now = screen();
            if (!now.empty()) now.pop_back();
            if (now.size() >= text.size() && now.compare(now.size() - text.size(), text.size(), text) == 0)
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        }
        return testing::AssertionFailure() << "the screen never ended with\n" << text << "\nit shows\n" << screen();
    }

    // Waits until the program under Wine sleeps, every thread of it, at two looks 100 ms
    // apart: then it waits for input, and keys typed now are read, not typed ahead (Wine's
    // console may show keys that arrive while a read begins twice).
    testing::AssertionResult waits_for_input(bool reads_the_console = true) {
        if (reads_the_console)
            if (auto started = console_started(); !started) return started;
        for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
            if (program_sleeps()) {
                std::this_thread::sleep_for(100ms);
                if (program_sleeps()) return testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(20ms);
        }
        return testing::AssertionFailure() << "the program never waited for input; the screen shows\n" << screen();
    }

    // Wine's console has taken over the terminal: it has turned the terminal's own line
    // editing and echo off, so keys typed from now on go to it.
    testing::AssertionResult console_started() {
        std::string terminal = tmux("display-message -p -t 0 '#{pane_tty}'");
        terminal.erase(terminal.find_last_not_of("\n") + 1);
        for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
            if (output_of("stty -a -F " + in_quotes(terminal)).find("-icanon") != std::string::npos)
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return testing::AssertionFailure() << "Wine's console never took over the terminal";
    }

    testing::AssertionResult cursor_reaches_line(int line) {
        for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
            if (std::stoi("0" + tmux("display-message -p -t 0 '#{cursor_y}'")) == line)
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return testing::AssertionFailure() << "the cursor never reached line " << line;
    }

    // Waits for the command to end; its exit code, or -1 after the time limit.
    int exit_code() {
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            std::ifstream in(exit_file_.path);
            int code = -1;
            if (in >> code) return code;
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    // The processes started from the window's shell that run a Windows program.
    std::vector<std::string> windows_programs() {
        std::string shell = tmux("display-message -p -t 0 '#{pane_pid}'");
        shell.erase(shell.find_last_not_of("\n") + 1);
        std::vector<std::string> found, pending{shell};
        while (!pending.empty()) {
            std::string pid = pending.back();
            pending.pop_back();
            std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
            for (std::string child; children >> child;) pending.push_back(child);
            std::ifstream command_line("/proc/" + pid + "/cmdline");
            std::string arguments((std::istreambuf_iterator<char>(command_line)), std::istreambuf_iterator<char>());
            if (arguments.find(".exe") != std::string::npos) found.push_back(pid);
        }
        return found;
    }

    // Every thread of the Windows program sleeps.
    bool program_sleeps() {
        std::vector<std::string> programs = windows_programs();
        if (programs.empty()) return false;
        for (const std::string& program : programs) {
            std::istringstream lines(output_of("cat /proc/" + program + "/task/*/stat 2>/dev/null"));
            int threads = 0;
            for (std::string line; std::getline(lines, line); ++threads) {
                std::size_t end_of_name = line.rfind(')');
                if (end_of_name == std::string::npos || line.compare(end_of_name, 3, ") S") != 0) return false;
            }
            if (threads == 0) return false;
        }
        return true;
    }

    std::string tmux(const std::string& arguments) { return output_of("tmux -S " + socket_.path + " " + arguments); }

    test_support::temporary_file socket_;
    test_support::temporary_file exit_file_;
};

std::string under_wine(const std::string& program_path) { return in_quotes(WINE_RUN) + " " + in_quotes(program_path); }

// The screen shows `shows` at its end, and then the user types the line `types`.
struct exchange {
    std::string shows;
    std::string types;
};

struct console_dialogue {
    const char* name;
    const char* program;
    std::vector<exchange> exchanges;
    std::string last_screen;
    int exit_code;
};

void PrintTo(const console_dialogue& row, std::ostream* out) { *out << row.name; }

const std::string addition_start = "введите 2 числа a,b\na=";
const std::string derivative_start =
    "               Вычисление производной простейшей функции\n"
    "Введите число g - и уровнение автоматически выведет производную\n"
    "Допустим, что g- это степень функции, производную которой мы будем считать\n"
    "т.е. если у нас была функция Х в 4 степени, то стала 4Х в 3 степени\n"
    "g=";
const std::string report_106 = "Runtime error 106 at 0000:[0-9A-F]{4}\\.\n";

class console : public testing::TestWithParam<console_dialogue> {};

TEST_P(console, shows_each_prompt_and_reads_the_typed_lines) {
    const console_dialogue& d = GetParam();
    console_window window(under_wine(program(d.program)));
    for (const exchange& step : d.exchanges) {
        ASSERT_TRUE(window.shows(step.shows));
        ASSERT_TRUE(window.waits_for_input());
        window.type_line(step.types);
    }
    EXPECT_EQ(window.exit_code(), d.exit_code);
    EXPECT_TRUE(std::regex_match(window.screen(), std::regex(d.last_screen))) << window.screen();
}

INSTANTIATE_TEST_SUITE_P(
    programs, console,
    testing::Values(
        console_dialogue{"addition",
                         "addition",
                         {{addition_start, "2"}, {"b=", "3"}, {"d=5\n", ""}},
                         addition_start + "2\nb=3\nd=5\n",
                         0},
        // Empty lines and blanks answer nothing; the prompt is not repeated.
        console_dialogue{"addition_empty_lines",
                         "addition",
                         {{addition_start, ""}, {addition_start + "\n", "   "}, {"\n", "5"}, {"b=", "-7"}, {"d=-2\n", ""}},
                         addition_start + "\n\n5\nb=-7\nd=-2\n",
                         0},
        // A line longer than a read: the console keeps the rest for the next one.
        console_dialogue{"addition_long_line",
                         "addition",
                         {{addition_start, "2 " + std::string(200, 'y')}, {"b=", "3"}, {"d=5\n", ""}},
                         addition_start + "2 " + std::string(196, 'y') + "\n" + std::string(4, 'y') + "\nb=3\nd=5\n",
                         0},
        console_dialogue{"addition_bad_token",
                         "addition",
                         {{addition_start, "12x"}},
                         addition_start + "12x\n" + report_106,
                         106},
        console_dialogue{"addition_cyrillic_token",
                         "addition",
                         {{addition_start, "2"}, {"b=", "абв"}},
                         addition_start + "2\nb=абв\n" + report_106,
                         106},
        console_dialogue{"derivative",
                         "derivative",
                         {{derivative_start, "4"},
                          {"n=3\n", ""},
                          {"Ответ: g-число перед функцией, n - степень функции\n", ""}},
                         derivative_start + "4\nn=3\nОтвет: g-число перед функцией, n - степень функции\n",
                         0},
        console_dialogue{"quadratic",
                         "quadratic",
                         {{"a=", "1"},
                          {"b=", "-3"},
                          {"c=", "2"},
                          {"d=1\n", ""},
                          {"x2= 2.0000000000E+00\n", ""},
                          {"Все ответы\nd=1\nx1= 1.0000000000E+00\nx2= 2.0000000000E+00\n", ""}},
                         "(.|\n)*Находим x1 и x2\nx1= 1.0000000000E\\+00\nx2= 2.0000000000E\\+00\n\nВсе ответы\n"
                         "d=1\nx1= 1.0000000000E\\+00\nx2= 2.0000000000E\\+00\n",
                         0},
        console_dialogue{"rootofsquares",
                         "rootofsquares",
                         {{"b=", "3"},
                          {"a= 9.0000000000E+00\n", ""},
                          {"c=", "4"},
                          {"d= 1.6000000000E+01\n", ""},
                          {"e= 2.5000000000E+01\n", ""},
                          {"g= 5.0000000000E+00\n", ""},
                          {"g - это корень (е)\n", ""}},
                         "(.|\n)*е - это сумма \\(а\\) и \\(d\\)\ng= 5.0000000000E\\+00\n\ng - это корень \\(е\\)\n",
                         0},
        console_dialogue{"cformula",
                         "cformula",
                         {{"a=", "3"}, {"b=", "4"}, {"c=625\n", ""}, {"f= 2.5000000000E+01\n", ""}},
                         "Введите числа А и В, они подставятся под формулу С2=А2\\+В2\na=3\nb=4\nОтвет\nc=625\n\n"
                         "f- \\(с\\) под корнем\nf= 2.5000000000E\\+01\n",
                         0},
        console_dialogue{"hypotenuse",
                         "hypotenuse",
                         {{"s=", "3"}, {"d=", "4"}, {"g= 5.0000000000E+00\n", ""}},
                         "Введите s и d:\ns=3\nd=4\ng= 5.0000000000E\\+00\n",
                         0},
        console_dialogue{"rootdiff",
                         "rootdiff",
                         {{"g=", "2"}, {"h= 5.8578643763E-01\n", ""}},
                         "Введите число, корень которого Вы хотите узнать\ng=2\nd= 1.4142135624E\\+00\n"
                         "после, это подставляется под формулу h=g-d\nh= 5.8578643763E-01\n",
                         0},
        console_dialogue{"funcvalue",
                         "funcvalue",
                         {{"a=", "1"}, {"d-это логарифм числа а\n", ""}},
                         "введите число a\na=1\nd= 5.4030230587E-01\nd-это логарифм числа а\n",
                         0}),
    [](const testing::TestParamInfo<console_dialogue>& row) { return std::string(row.param.name); });

// Ctrl-C at the prompt ends the program at once with 255; the console shows ^C.
TEST(console_break, ctrl_c_at_a_prompt_ends_with_255) {
    console_window window(under_wine(program("addition")));
    ASSERT_TRUE(window.shows(addition_start));
    ASSERT_TRUE(window.waits_for_input());
    window.type_line("2");
    ASSERT_TRUE(window.shows("b="));
    ASSERT_TRUE(window.waits_for_input());
    window.send("C-c");
    EXPECT_EQ(window.exit_code(), 255);
    EXPECT_EQ(window.screen().substr(0, addition_start.size() + 4), addition_start + "2\nb=");
}

// Ctrl-C also ends a read from a pipe that waits for its writer.
TEST(console_break, ctrl_c_while_a_pipe_read_waits_ends_with_255) {
    console_window window(under_wine(program("addition")), {}, "(trap '' INT; sleep 60)");
    ASSERT_TRUE(window.shows(addition_start));
    ASSERT_TRUE(window.waits_for_input(false));
    window.send("C-c");
    EXPECT_EQ(window.exit_code(), 255);
    EXPECT_EQ(window.screen().substr(0, addition_start.size()), addition_start);
}

// Output to a file goes in 128-byte blocks, so at the first prompt the opening line and
// "a=" are still in the buffer: Ctrl-C at the console must hand them to the file.
TEST(console_break, ctrl_c_hands_pending_output_to_a_redirected_file) {
    test_support::temporary_file out;
    {
        console_window window(under_wine(program("addition")), out.path);
        // Nothing on the screen tells that the program reads, but the console's echo
        // of an empty line (which answers nothing) moves the cursor only while it does.
        ASSERT_TRUE(window.console_started());
        window.send("Enter");
        ASSERT_TRUE(window.cursor_reaches_line(1));
        window.send("C-c");
        EXPECT_EQ(window.exit_code(), 255);
    }
    EXPECT_EQ(out.contents(), test_support::cp866("введите 2 числа a,b\r\na="));
}

// Wine's drive Z: is the root of the file system.
std::string windows_path(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

std::string typist(const std::string& program_path, const std::vector<std::string>& steps,
                   const std::string& options = {}) {
    std::string command = under_wine(TYPIST) + " " + options + " " + in_quotes(windows_path(program_path));
    for (const std::string& step : steps) command += " " + in_quotes(step);
    return command;
}

// A terminal cannot send Ctrl-Z to Wine's console, so typist.exe types it: Ctrl-Z then
// Enter ends the input for good, b reads 0 and the closing pause does not wait.
TEST(console_end_of_input, ctrl_z_then_enter_ends_the_input) {
    console_window window(typist(program("addition"), {"text:7", "enter", "wait", "ctrl-z", "enter"}));
    EXPECT_EQ(window.exit_code(), 0);
    EXPECT_EQ(window.screen(), addition_start + "7\nb=^Z\nd=7\n");
}

// Ctrl-Break takes the way of Ctrl-C: exit code 255, nothing written after it.
TEST(console_break, ctrl_break_ends_with_255) {
    console_window window(typist(program("addition"), {"text:7", "enter", "wait", "break"}));
    EXPECT_EQ(window.exit_code(), 255);
    EXPECT_EQ(window.screen(), addition_start + "7\nb=\n");
}

// Closing the console window hands the pending output over (here to the file that is the
// typist's output, and so the program's) and ends the program as Windows ends a process
// whose console has gone: STATUS_CONTROL_C_EXIT, of which the exit status keeps 0x3A.
TEST(console_close, closing_the_window_hands_the_output_over) {
    test_support::temporary_file out;
    {
        console_window window(typist(program("addition"), {"text:7", "enter", "wait", "close"}), out.path);
        EXPECT_EQ(window.exit_code(), 0x3A);
    }
    EXPECT_EQ(out.contents(), test_support::cp866("введите 2 числа a,b\r\na=b="));
}

// A typed line reaches the layer as the CP866 bytes of its characters (ж is A6, Ж is 86)
// with the CR LF of the console's Enter, whatever the console's code page.
TEST(console_input, typed_line_arrives_as_cp866_with_cr_lf) {
    console_window window(under_wine(INPUT_PROBE));
    ASSERT_TRUE(window.waits_for_input());
    window.type_line("жЖ1 ab");
    EXPECT_EQ(window.exit_code(), 0);
    EXPECT_EQ(window.screen(), "жЖ1 ab\nA6 86 31 20 61 62 0D 0A error 0\n");
}

// The console's code page set to Windows' Cyrillic one (1251) or to UTF-8 (65001) before
// the program starts: the Russian texts read the same, and the program leaves the code
// page as it found it (typist.exe ends with 250 otherwise).
TEST(console_code_page, texts_read_right_whatever_the_code_page) {
    for (const char* page : {"1251", "65001"}) {
        console_window window(typist(program("addition"), {"text:2", "enter", "text:3", "enter", "enter"},
                                     std::string("--code-page=") + page));
        EXPECT_EQ(window.exit_code(), 0) << page;
        EXPECT_EQ(window.screen(), addition_start + "2\nb=3\nd=5\n") << page;
    }
}

}  // namespace
