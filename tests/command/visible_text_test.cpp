// What the commands quote in their messages of the user's own text (an argument, an
// option, a token of an input line) is shown, never obeyed: a terminal that shows the
// message gets no control byte but tab and line end, no DEL, no C1 control and no byte
// that is not UTF-8, while printable text, Cyrillic included, stays as it was typed.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"
#include "visible_text.h"

namespace {

std::string visible(std::string_view text) {
    std::string shown;
    command_line::put_visible(text, [&](std::string_view piece) { shown += piece; });
    return shown;
}

struct quoting_case {
    std::string text;
    std::string shown;
    const char* why;
};

const std::vector<quoting_case> quoting_cases = {
    {"plain-text_1.5", "plain-text_1.5", "printable ASCII as it is"},
    {"", "", "nothing"},
    {"\x1b]0;x\a\x1b[2J", "\\e]0;x\\a\\e[2J", "a title and a clear screen: ESC and BEL by name"},
    {std::string("\0\x01\x1f", 3), "\\x00\\x01\\x1f", "the other control bytes in hexadecimal"},
    {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r", "the C escapes, the tab and the line end among them"},
    {"\x7f", "\\x7f", "DEL"},
    {"a\\e", "a\\\\e", "a typed backslash doubled, so that it cannot pass for an escape"},
    {"\x9b" "2J", "\\x9b2J", "a C1 CSI as one byte, which is not UTF-8"},
    {"\xc2\x80\xc2\x9b" "2J", "\\xc2\\x80\\xc2\\x9b2J", "the C1 controls in their UTF-8 form, obeyed by terminals"},
    {"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf", "the first characters after the C1 controls pass"},
    {"\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80",
     "Cyrillic as it is"},
    {"\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80", "three- and four-byte characters as they are"},
    {"\xff\xfe", "\\xff\\xfe", "bytes that no UTF-8 holds"},
    {"\x80x", "\\x80x", "a continuation byte alone"},
    {"\xd0", "\\xd0", "a character cut after its first byte, at the end"},
    {"\xe2\x82x", "\\xe2\\x82x", "a three-byte character cut before its last byte"},
    {"\xe2\x82\xc0", "\\xe2\\x82\\xc0", "a three-byte character whose last byte is no continuation byte"},
    {"\xc0\xaf\xc1\xbf", "\\xc0\\xaf\\xc1\\xbf", "overlong forms of two bytes"},
    {"\xe0\x9f\xbf", "\\xe0\\x9f\\xbf", "an overlong form of three bytes"},
    {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf", "an overlong form of four bytes"},
    {"\xed\xa0\x80", "\\xed\\xa0\\x80", "a surrogate"},
    {"\xed\x9f\xbf", "\xed\x9f\xbf", "U+D7FF, just below the surrogates"},
    {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf", "U+10FFFF, the last code point"},
    {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "above U+10FFFF"},
    {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80", "a lead byte beyond F4"},
    {"\xd0\xbf\x1b\xd0\xbf", "\xd0\xbf\\e\xd0\xbf", "an escape between characters leaves them whole"},
};

TEST(VisibleText, ShowsEveryByteThatATerminalWouldObey) {
    for (const quoting_case& c : quoting_cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(visible(c.text), c.shown);
    }
}

// A text that ends inside a character is looked at only up to its end, although the
// bytes after it may complete the character (real6 quotes a token cut out of its line).
TEST(VisibleText, EndsWhereTheTextEndsNotWhereItsBufferDoes) {
    const std::string line = "\xe2\x82\xac\xd0\xbf";
    EXPECT_EQ(visible(std::string_view(line).substr(0, 2)), "\\xe2\\x82");
    EXPECT_EQ(visible(std::string_view(line).substr(0, 4)), "\xe2\x82\xac\\xd0");
}

// True when `message` holds no control byte but tab and line end, no DEL, no C1 control
// and nothing that is not UTF-8; decoded by the C library, apart from the tools' code.
bool safe_for_a_terminal(const std::string& message) {
    std::mbstate_t state{};
    for (std::size_t at = 0; at < message.size();) {
        wchar_t c;
        const std::size_t n = std::mbrtowc(&c, message.data() + at, message.size() - at, &state);
        if (n == 0 || n > message.size() - at) return false;  // a NUL, or not UTF-8
        const bool control = c < 0x20 && c != '\t' && c != '\n';
        if (control || (c >= 0x7f && c <= 0x9f)) return false;
        at += n;
    }
    return true;
}

struct tool_case {
    std::string tool;
    std::vector<std::string> arguments;
    std::string input;   // read by the tool when it has no operation
    std::string expected;  // the message, on standard error for arguments, else on standard output
    int exit_code;
};

std::vector<tool_case> tool_cases() {
    const std::string try_exercises = "Try 'console-exercises --help' for more information.\n";
    const std::string try_real6 = "Try 'real6 --help' for more information.\n";
    const std::string listed = "; 'console-exercises' lists them\n";
    std::vector<tool_case> cases;
    for (const quoting_case& c : quoting_cases) {
        if (c.text.empty() || c.text.find('\0') != std::string::npos) continue;  // no such argument
        const std::string& q = c.shown;
#if defined(CONSOLE_EXERCISES_COMMAND)
        const std::string exercises = CONSOLE_EXERCISES_COMMAND;
        cases.push_back({exercises, {c.text}, "", "console-exercises: no program named '" + q + "'" + listed, 2});
        cases.push_back({exercises, {"addition", c.text}, "", "console-exercises: extra operand '" + q + "'\n" + try_exercises, 2});
        cases.push_back({exercises, {"--" + c.text}, "",
                         "console-exercises: unrecognized option '--" + q + "'\n" + try_exercises, 2});
#endif
        const std::string real6 = REAL6_TOOL;
        cases.push_back({real6, {"from_int", c.text}, "",
                         "real6: bad input: '" + q + "' is not a 32-bit signed decimal integer\n", 1});
        cases.push_back({real6, {c.text}, "", "real6: bad input: unknown operation '" + q + "'\n", 1});
        cases.push_back({real6, {"--x" + c.text}, "", "real6: unrecognized option '--x" + q + "'\n" + try_real6, 2});
        // In a line the blanks and line ends part the tokens.
        if (c.text.find_first_of(" \t\v\f\r\n") == std::string::npos) {
            cases.push_back({real6, {}, "from_int " + c.text + "\n",
                             "bad input: '" + q + "' is not a 32-bit signed decimal integer\n", 0});
            cases.push_back({real6, {}, "sqrt " + c.text + "\n", "bad input: '" + q + "' is not 12 hexadecimal digits\n", 0});
        }
    }
    // A wrong short option is one byte of the argument.
    for (const char* byte : {"\x1b", "\x9b", "\x7f", "\\"}) {
        const std::string shown = visible(byte);
#if defined(CONSOLE_EXERCISES_COMMAND)
        cases.push_back({CONSOLE_EXERCISES_COMMAND, {std::string("-l") + byte}, "",
                         "console-exercises: invalid option -- '" + shown + "'\n" + try_exercises, 2});
#endif
        cases.push_back({REAL6_TOOL, {std::string("-") + byte}, "", "real6: invalid option -- '" + shown + "'\n" + try_real6, 2});
    }
    return cases;
}

// Windows hands a program its arguments in its code page, not as their bytes: there only
// the arguments of ASCII bytes stay what the case says.
bool arguments_reach_the_tool(const tool_case& c) {
#if defined(WINDOWS_PROGRAMS)
    for (const std::string& argument : c.arguments) {
        for (char byte : argument) {
            if (static_cast<unsigned char>(byte) >= 0x80) return false;
        }
    }
#endif
    (void)c;
    return true;
}

// The message as the case writes it: on Windows the tools end their lines with CR LF, as
// text does there.
std::string as_written(std::string message) {
#if defined(WINDOWS_PROGRAMS)
    for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) message.erase(at, 1);
#endif
    return message;
}

TEST(VisibleText, TheToolsQuoteArgumentsAndInputLinesVisibly) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (const tool_case& c : tool_cases()) {
        if (!arguments_reach_the_tool(c)) continue;
        std::string trace = c.tool.substr(c.tool.rfind('/') + 1);
        for (const std::string& argument : c.arguments) trace += " [" + visible(argument) + "]";
        SCOPED_TRACE(trace + " < [" + visible(c.input) + "]");
        test_support::run_options options;
        options.arguments = c.arguments;
        options.capture_errors = true;
        const test_support::run_result r = test_support::run_program(c.tool, c.input, options);
        EXPECT_EQ(r.exit_code, c.exit_code);
        const std::string message = as_written(c.arguments.empty() ? r.output : r.errors);
        EXPECT_EQ(visible(message), visible(c.expected));
        EXPECT_TRUE(safe_for_a_terminal(message));
        EXPECT_EQ(c.arguments.empty() ? r.errors : r.output, "");
    }
}

}  // namespace
