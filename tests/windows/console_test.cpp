// The Windows programs at a console: Wine gives a program started on a terminal a real
// console there, on which GetConsoleMode succeeds and WriteConsoleW writes. Each case runs
// on a terminal of its own (pty_session, with the screen of terminal_screen); keys go in
// as the bytes a terminal sends (or through typist.exe, for the keys a terminal cannot
// send to Wine's console), and the screen is what a person reads: the console's echo of
// each typed line, and the Russian texts as the characters they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "process.h"
#include "pty_session.h"
#include "terminal_screen.h"

namespace {

using namespace std::chrono_literals;

// `s` as one word of a shell command, whatever it holds.
std::string in_quotes(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string program(const char* name) { return std::string(WINDOWS_BIN) + "/" + name + ".exe"; }

constexpr auto limit = 15s;

// A terminal of 200 by 50 with a shell running the command under Wine.
class console_window {
public:
    // `command` is run by the shell, `stdout_file` (if any) its output and `stdin_file` (if
    // any, a held_pipe's) its input.
    explicit console_window(const std::string& command, const std::string& stdout_file = {},
                            const std::string& stdin_file = {})
        : screen_(50, 200),
          session_("/bin/sh", screen_.attached({.arguments = {"-c", shell_command(command, stdout_file, stdin_file)},
                                                .environment = {"TERM=xterm"}})) {}

    // Keys as the bytes a terminal sends for them: "\r" Enter, "\x03" Ctrl-C.
    void send(const std::string& keys) { session_.send(keys); }
    void type_line(const std::string& text) { send(text + "\r"); }

    // The lines that scrolled off, then the screen's, without their trailing blanks, and
    // no empty lines at the end.
    std::string screen() { return screen_.text(); }

    // Waits until the screen ends with `text` (which may span lines). A line end at the
    // end of either does not count: the cursor's line shows nothing of it.
    testing::AssertionResult shows(std::string text) {
        if (!text.empty() && text.back() == '\n') text.pop_back();
        auto shown = session_.shows([&](const std::string&) {
            std::string now = screen();
            if (!now.empty()) now.pop_back();
            return now.size() >= text.size() && now.compare(now.size() - text.size(), text.size(), text) == 0;
        }, limit);
        if (shown) return shown;
        return testing::AssertionFailure() << "the screen never ended with\n" << text << "\nit shows\n" << screen();
    }

    // Waits until the program under Wine sleeps, every thread of it, with no thread
    // switched in for 100 ms: then it waits for input, and keys typed now are read, not
    // typed ahead (Wine's console may show keys that arrive while a read begins twice).
    testing::AssertionResult waits_for_input(bool reads_the_console = true) {
        if (reads_the_console)
            if (auto started = console_started(); !started) return started;
        long switches = -1;
        auto since = std::chrono::steady_clock::now();
        auto waits = session_.shows([&](const std::string&) {
            const long now = program_switches();
            const auto at = std::chrono::steady_clock::now();
            if (now < 0 || now != switches) {
                switches = now;
                since = at;
                return false;
            }
            return at - since >= 100ms;
        }, limit);
        if (waits) return waits;
        return testing::AssertionFailure() << "the program never waited for input; the screen shows\n" << screen();
    }

    // Wine's console has taken over the terminal: it has turned the terminal's own line
    // editing and echo off, so keys typed from now on go to it.
    testing::AssertionResult console_started() {
        if (session_.shows([&](const std::string&) { return !session_.edits_lines(); }, limit))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "Wine's console never took over the terminal";
    }

    testing::AssertionResult cursor_reaches_line(int line) {
        if (session_.shows([&](const std::string&) { return screen_.cursor_row() == line; }, limit))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the cursor never reached line " << line;
    }

    // Waits for the command to end; succeeds when it exited with `code`.
    testing::AssertionResult exits_with(int code) { return session_.exits_with(code, 20s); }

private:
    static std::string shell_command(const std::string& command, const std::string& stdout_file,
                                     const std::string& stdin_file) {
        // The shell stays in between, through Ctrl-C too (its trap), and ends with the
        // command's status: the Windows program's exit code, as Wine passes it on.
        return "trap : INT; " + command + (stdout_file.empty() ? "" : " > " + in_quotes(stdout_file)) +
               (stdin_file.empty() ? "" : " < " + in_quotes(stdin_file));
    }

    // The processes started from the shell that run a Windows program.
    std::vector<std::string> windows_programs() const {
        std::vector<std::string> found, pending{std::to_string(session_.pid())};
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

    // The context switches of every thread of the Windows programs while all of them
    // sleep; -1 while one runs (or there is none).
    long program_switches() const {
        std::vector<std::string> programs = windows_programs();
        if (programs.empty()) return -1;
        long switches = 0;
        for (const std::string& program : programs) {
            int threads = 0;
            std::error_code gone;
            for (const auto& thread : std::filesystem::directory_iterator("/proc/" + program + "/task", gone)) {
                std::ifstream stat(thread.path() / "stat");
                std::string line;
                std::getline(stat, line);
                std::size_t end_of_name = line.rfind(')');
                if (end_of_name == std::string::npos || line.compare(end_of_name, 3, ") S") != 0) return -1;
                std::ifstream status(thread.path() / "status");
                for (std::string field; std::getline(status, field);)
                    if (field.find("ctxt_switches:") != std::string::npos) switches += std::stol(field.substr(field.find(':') + 1));
                ++threads;
            }
            if (threads == 0) return -1;
        }
        return switches;
    }

    test_support::terminal_screen screen_;
    test_support::pty_session session_;
};

// A named pipe whose writing end the test holds: a command that reads it waits until the
// test writes, and its input ends when the test lets go.
class held_pipe {
public:
    held_pipe() {
        std::remove(name_.path.c_str());
        if (mkfifo(name_.path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
        // Open for reading as well, so that the open does not wait for a reader.
        end_ = open(name_.path.c_str(), O_RDWR | O_CLOEXEC);
        if (end_ < 0) throw std::system_error(errno, std::generic_category(), "open a pipe");
    }
    ~held_pipe() { let_go(); }
    held_pipe(const held_pipe&) = delete;
    held_pipe& operator=(const held_pipe&) = delete;

    const std::string& path() const { return name_.path; }
    void write_lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        if (write(end_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::system_error(errno, std::generic_category(), "write to a pipe");
    }
    void let_go() {
        if (end_ >= 0) close(end_);
        end_ = -1;
    }

private:
    test_support::temporary_file name_;
    int end_ = -1;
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
    EXPECT_TRUE(window.exits_with(d.exit_code));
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
    window.send("\x03");
    EXPECT_TRUE(window.exits_with(255));
    EXPECT_EQ(window.screen().substr(0, addition_start.size() + 4), addition_start + "2\nb=");
}

// Ctrl-C also ends a read from a pipe that waits for its writer.
TEST(console_break, ctrl_c_while_a_pipe_read_waits_ends_with_255) {
    held_pipe input;
    console_window window(under_wine(program("addition")), {}, input.path());
    ASSERT_TRUE(window.shows(addition_start));
    ASSERT_TRUE(window.waits_for_input(false));
    window.send("\x03");
    EXPECT_TRUE(window.exits_with(255));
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
        window.send("\r");
        ASSERT_TRUE(window.cursor_reaches_line(1));
        window.send("\x03");
        EXPECT_TRUE(window.exits_with(255));
    }
    EXPECT_EQ(out.contents(), test_support::cp866("введите 2 числа a,b\r\na="));
}

// Wine's drive Z: is the root of the file system.
std::string windows_path(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

std::string typist(const held_pipe& steps, const std::string& program_path, const std::string& options = {}) {
    return under_wine(TYPIST) + " " + options + " " + in_quotes(windows_path(steps.path())) + " " +
           in_quotes(windows_path(program_path));
}

// A terminal cannot send Ctrl-Z to Wine's console, so typist.exe types it: Ctrl-Z then
// Enter ends the input for good, b reads 0 and the closing pause does not wait.
TEST(console_end_of_input, ctrl_z_then_enter_ends_the_input) {
    held_pipe steps;
    console_window window(typist(steps, program("addition")));
    ASSERT_TRUE(window.waits_for_input());
    steps.write_lines({"text:7", "enter"});
    ASSERT_TRUE(window.shows("b="));
    ASSERT_TRUE(window.waits_for_input());
    steps.write_lines({"ctrl-z", "enter"});
    steps.let_go();
    EXPECT_TRUE(window.exits_with(0));
    EXPECT_EQ(window.screen(), addition_start + "7\nb=^Z\nd=7\n");
}

// Ctrl-Break takes the way of Ctrl-C: exit code 255, nothing written after it.
TEST(console_break, ctrl_break_ends_with_255) {
    held_pipe steps;
    console_window window(typist(steps, program("addition")));
    ASSERT_TRUE(window.waits_for_input());
    steps.write_lines({"text:7", "enter"});
    ASSERT_TRUE(window.shows("b="));
    ASSERT_TRUE(window.waits_for_input());
    steps.write_lines({"break"});
    steps.let_go();
    EXPECT_TRUE(window.exits_with(255));
    EXPECT_EQ(window.screen(), addition_start + "7\nb=\n");
}

// Closing the console window hands the pending output over (here to the file that is the
// typist's output, and so the program's) and ends the program as Windows ends a process
// whose console has gone: STATUS_CONTROL_C_EXIT, of which the exit status keeps 0x3A.
TEST(console_close, closing_the_window_hands_the_output_over) {
    test_support::temporary_file out;
    {
        held_pipe steps;
        console_window window(typist(steps, program("addition")), out.path);
        // The console's echo of the line typed shows that the program reads, and then
        // the cursor's move to the next line that it has read it.
        ASSERT_TRUE(window.waits_for_input());
        steps.write_lines({"text:7", "enter"});
        ASSERT_TRUE(window.cursor_reaches_line(1));
        ASSERT_TRUE(window.waits_for_input());
        steps.write_lines({"close"});
        steps.let_go();
        EXPECT_TRUE(window.exits_with(0x3A));
    }
    EXPECT_EQ(out.contents(), test_support::cp866("введите 2 числа a,b\r\na=b="));
}

// A typed line reaches the layer as the CP866 bytes of its characters (ж is A6, Ж is 86)
// with the CR LF of the console's Enter, whatever the console's code page.
TEST(console_input, typed_line_arrives_as_cp866_with_cr_lf) {
    console_window window(under_wine(INPUT_PROBE));
    ASSERT_TRUE(window.waits_for_input());
    window.type_line("жЖ1 ab");
    EXPECT_TRUE(window.exits_with(0));
    EXPECT_EQ(window.screen(), "жЖ1 ab\nA6 86 31 20 61 62 0D 0A error 0\n");
}

// The console's code page set to Windows' Cyrillic one (1251) or to UTF-8 (65001) before
// the program starts: the Russian texts read the same, and the program leaves the code
// page as it found it (typist.exe ends with 250 otherwise).
TEST(console_code_page, texts_read_right_whatever_the_code_page) {
    for (const char* page : {"1251", "65001"}) {
        held_pipe steps;
        console_window window(typist(steps, program("addition"), std::string("--code-page=") + page));
        for (const char* typed : {"2", "3", ""}) {
            ASSERT_TRUE(window.waits_for_input()) << page;
            steps.write_lines({std::string("text:") + typed, "enter"});
        }
        steps.let_go();
        EXPECT_TRUE(window.exits_with(0)) << page;
        EXPECT_EQ(window.screen(), addition_start + "2\nb=3\nd=5\n") << page;
    }
}

}  // namespace
