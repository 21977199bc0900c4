// The programs at a terminal: each runs on a pseudo-terminal of its own while the test
// types at it. Transcripts are the screen's bytes: the terminal's echo of what was typed
// included, the Russian texts in UTF-8, and every line end the program writes (CR LF)
// arriving as CR CR LF, because the terminal turns the LF into CR LF.

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process_state.h"

#include "process.h"
#include "pty_session.h"

namespace {

using test_support::escaped;
using test_support::pty_session;

// The screen shows `shows` (since the previous keys) and the program then waits for
// input, before the user types `types`; the Enter key types CR.
struct exchange {
    std::string shows;
    std::string types;
};

testing::AssertionResult talk(pty_session& session, const std::vector<exchange>& exchanges) {
    for (const auto& step : exchanges) {
        if (auto shown = session.expect(step.shows); !shown) return shown;
        if (auto waiting = session.waits_for_input(); !waiting)
            return waiting << "while \"" << escaped(step.shows) << "\" was on the screen";
        session.send(step.types);
    }
    return testing::AssertionSuccess();
}

std::string screen_of(const std::vector<exchange>& exchanges) {
    std::string screen;
    for (const auto& step : exchanges) screen += step.shows;
    return screen;
}

const std::string addition_start = "введите 2 числа a,b\r\r\na=";
const std::string derivative_start =
    "               Вычисление производной простейшей функции\r\r\n"
    "Введите число g - и уровнение автоматически выведет производную \r\r\n"
    "Допустим, что g- это степень функции, производную которой мы будем считать\r\r\n"
    "т.е. если у нас была функция Х в 4 степени, то стала 4Х в 3 степени\r\r\n"
    "g=";

// The run-time error report's location names the failing statement; its digits are not
// part of the dialogue.
const std::string report_106 = "Runtime error 106 at 0000:[0-9A-F]{4}\\.\r\r\n";

struct dialogue {
    const char* name;
    const char* program;
    std::vector<exchange> exchanges;
    std::string ending;  // shown after the last keys
    int exit_code;
    std::string report = {};  // pattern of what follows the ending; nothing by default
};

// Rows print as their names, in failures and in the test list.
void PrintTo(const dialogue& row, std::ostream* out) { *out << row.name; }

class terminal_dialogue : public testing::TestWithParam<dialogue> {};

TEST_P(terminal_dialogue, shows_prompts_then_waits) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    const dialogue& d = GetParam();
    pty_session session(d.program);
    ASSERT_TRUE(talk(session, d.exchanges));
    ASSERT_TRUE(session.exits_with(d.exit_code));
    std::string expected = screen_of(d.exchanges) + d.ending;
    std::string shown = session.output().substr(0, expected.size());
    std::string rest = session.output().substr(shown.size());
    EXPECT_EQ(escaped(shown), escaped(expected));
    EXPECT_TRUE(std::regex_match(rest, std::regex(d.report))) << "after the dialogue: \"" << escaped(rest) << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    programs, terminal_dialogue,
    testing::Values(
        // The last exchange is the closing pause: the program waits there until Enter.
        dialogue{"addition",
                 ADDITION_PROGRAM,
                 {{addition_start, "2\r"},
                  {"2\r\nb=", "3\r"},
                  {"3\r\nd=5\r\r\n", "\r"}},
                 "\r\n",
                 0},
        // An empty line and a line of blanks answer nothing; the prompt is not repeated.
        dialogue{"addition_empty_lines",
                 ADDITION_PROGRAM,
                 {{addition_start, "\r"},
                  {"\r\n", "   \r"},
                  {"   \r\n", "5\r"},
                  {"5\r\nb=", "-7\r"},
                  {"-7\r\nd=-2\r\r\n", "\r"}},
                 "\r\n",
                 0},
        // The terminal echoes Ctrl-C as ^C; the break itself writes nothing, no report.
        dialogue{"addition_ctrl_c_at_prompt",
                 ADDITION_PROGRAM,
                 {{addition_start, std::string(pty_session::ctrl_c)}},
                 "^C",
                 255},
        // Ctrl-D ends the input for good: b reads 0 at once and the pause does not wait.
        dialogue{"addition_ctrl_d_at_prompt",
                 ADDITION_PROGRAM,
                 {{addition_start, std::string(pty_session::ctrl_d)}},
                 "b=d=0\r\r\n",
                 0},
        dialogue{"addition_bad_token_at_a", ADDITION_PROGRAM, {{addition_start, "12x\r"}}, "12x\r\n", 106, report_106},
        dialogue{"addition_bad_token_at_b",
                 ADDITION_PROGRAM,
                 {{addition_start, "2\r"}, {"2\r\nb=", "12x\r"}},
                 "12x\r\n",
                 106,
                 report_106},
        // n stays on the prompt's line until the echo of Enter ends it.
        dialogue{"derivative",
                 DERIVATIVE_PROGRAM,
                 {{derivative_start, "4\r"},
                  {"4\r\nn=3", "\r"},
                  {"\r\nОтвет: g-число перед функцией, n - степень функции\r\r\n", "\r"}},
                 "\r\n",
                 0},
        dialogue{"derivative_bad_token", DERIVATIVE_PROGRAM, {{derivative_start, "12x\r"}}, "12x\r\n", 106, report_106},
        // The real-number programs, each answered and its pauses passed as a person would.
        dialogue{"quadratic",
                 QUADRATIC_PROGRAM,
                 {{"Введите числа уравнения, в следующем порядке,а-1 число уровнения,b-2 число      уровнения,"
                   "c-3 число уровнения.\r\r\na=",
                   "1\r"},
                  {"1\r\nb=", "-3\r"},
                  {"-3\r\nc=", "2\r"},
                  {"2\r\nПосле того,как вы ввели числа всё это подставляется под уровнение дискрименанта\r\r\n"
                   "d=b(в квадрате)-4ac\r\r\n"
                   "Полученное число, с начала переводим в модуль, а затем, ищем корень, т.к. он,   не может быть "
                   "отрицательным.\r\r\nj= 1.0000000000E+00\r\r\nd=1\r\r\n",
                   "\r"},
                  {"\r\nНаходим x1 и x2\r\r\nx1= 1.0000000000E+00\r\r\nx2= 2.0000000000E+00\r\r\n", "\r"},
                  {"\r\nВсе ответы\r\r\nd=1\r\r\nx1= 1.0000000000E+00\r\r\nx2= 2.0000000000E+00\r\r\n", "\r"}},
                 "\r\n",
                 0},
        dialogue{"rootofsquares",
                 ROOTOFSQUARES_PROGRAM,
                 {{"Введите (в) и оно возведется в квадрат\r\r\nb=", "3\r"},
                  {"3\r\n(а - это (в) в квадрате)\r\r\na= 9.0000000000E+00\r\r\n", "\r"},
                  {"\r\nВведите (с) и оно возведется в квадрат\r\r\nc=", "4\r"},
                  {"4\r\nd= 1.6000000000E+01\r\r\n", "\r"},
                  {"\r\n(d - это (с) в квадрате)\r\r\ne= 2.5000000000E+01\r\r\n", "\r"},
                  {"\r\nе - это сумма (а) и (d)\r\r\ng= 5.0000000000E+00\r\r\n", "\r"},
                  {"\r\ng - это корень (е)\r\r\n", "\r"}},
                 "\r\n",
                 0},
        dialogue{"cformula",
                 CFORMULA_PROGRAM,
                 {{"Введите числа А и В, они подставятся под формулу С2=А2+В2\r\r\na=", "3\r"},
                  {"3\r\nb=", "4\r"},
                  {"4\r\nОтвет\r\r\nc=625\r\r\n", "\r"},
                  {"\r\nf- (с) под корнем\r\r\nf= 2.5000000000E+01\r\r\n", "\r"}},
                 "\r\n",
                 0},
        dialogue{"hypotenuse",
                 HYPOTENUSE_PROGRAM,
                 {{"Введите s и d:\r\r\ns=", "3\r"}, {"3\r\nd=", "4\r"}, {"4\r\ng= 5.0000000000E+00\r\r\n", "\r"}},
                 "\r\n",
                 0},
        dialogue{"rootdiff",
                 ROOTDIFF_PROGRAM,
                 {{"Введите число, корень которого Вы хотите узнать\r\r\ng=", "2\r"},
                  {"2\r\nd= 1.4142135624E+00\r\r\nпосле, это подставляется под формулу h=g-d\r\r\n"
                   "h= 5.8578643763E-01\r\r\n",
                   "\r"}},
                 "\r\n",
                 0},
        dialogue{"funcvalue",
                 FUNCVALUE_PROGRAM,
                 {{"введите число a\r\r\na=", "1\r"}, {"1\r\nd= 5.4030230587E-01\r\r\nd-это логарифм числа а\r\r\n", "\r"}},
                 "\r\n",
                 0}),
    [](const testing::TestParamInfo<dialogue>& row) { return std::string(row.param.name); });

// Output to a file goes out in 128-byte blocks, so at the first prompt the opening line
// and "a=" are still in the buffer; Ctrl-C at the terminal must write them to the file.
TEST(terminal_break, writes_pending_output_to_redirected_file) {
    SKIP_WHERE_CHILD_STATE_IS_HIDDEN();
    test_support::temporary_file out;

    {
        pty_session session(ADDITION_PROGRAM, out.path);
        ASSERT_TRUE(session.waits_for_input());
        session.send(pty_session::ctrl_c);
        ASSERT_TRUE(session.exits_with(255));
        EXPECT_EQ(escaped(session.output()), "^C");
    }

    std::string written = out.contents();
    // "введите 2 числа a,b", CR LF, "a=" in CP866.
    EXPECT_EQ(escaped(written),
              escaped("\xA2\xA2\xA5\xA4\xA8\xE2\xA5 2 \xE7\xA8\xE1\xAB\xA0 a,b\r\na="));
}

}  // namespace
