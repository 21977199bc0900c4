// The commands' own output that cannot be written (a full disk, a closed standard output)
// ends them with status 1 and says so on standard error, as GNU commands do; none of them
// ends as though it had been written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

using test_support::output_kind;

struct write_failure_case {
    const char* tool;
    std::vector<std::string> arguments;
    output_kind output;
    std::string errors;
};

TEST(WriteFailure, EndsWithStatus1AndAMessage) {
    const std::string full = ": write error: No space left on device\n";
    const std::string closed = ": write error: Bad file descriptor\n";
    std::vector<write_failure_case> cases = {
        {REAL6_TOOL, {"--help"}, output_kind::full_device, "real6" + full},
        {REAL6_TOOL, {"--version"}, output_kind::full_device, "real6" + full},
        {REAL6_TOOL, {"--help"}, output_kind::closed, "real6" + closed},
    };
#if defined(CONSOLE_EXERCISES_COMMAND)
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"--list"}, {"--help"}, {"--version"}}) {
        for (output_kind output : {output_kind::full_device, output_kind::closed}) {
            cases.push_back({CONSOLE_EXERCISES_COMMAND, arguments, output,
                             "console-exercises" + (output == output_kind::closed ? closed : full)});
        }
    }
#endif
    for (const write_failure_case& c : cases) {
        std::string trace = c.tool;
        for (const std::string& argument : c.arguments) trace += " " + argument;
        SCOPED_TRACE(trace + (c.output == output_kind::closed ? " >&-" : " >/dev/full"));
        test_support::run_options options;
        options.arguments = c.arguments;
        options.output = c.output;
        options.capture_errors = true;
        const test_support::run_result r = test_support::run_program(c.tool, "", options);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.errors, c.errors);
    }
}

}  // namespace
