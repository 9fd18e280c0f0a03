// The real viewer program's command line: --help and --version print and
// end with 0, a wrong command line says what is wrong and ends with 2, all
// before any window is made (no display is needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/tool_runner.h"

namespace {

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

class ViewerCommandLineProcessTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ViewerCommandLineProcessTest, PrintsAndEnds)
{
    const CommandCase& c = GetParam();
    ToolResult result = RunProgram(HM_VIEWER_PATH, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ViewerCommandLineProcessTest,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, 0, kViewerUsageText, ""},
        CommandCase{"Version", {"--version"}, 0, kViewerVersionText, ""},
        CommandCase{"HelpWinsOverASavegame", {"My Saves/slot 1.b", "--help"}, 0, kViewerUsageText, ""},
        CommandCase{"UnknownOption", {"--follow"}, 2, "",
                    "hm-package-viewer: unknown option '--follow' (see --help)\n"},
        CommandCase{"TwoSavegames", {"a.b", "b b.b"}, 2, "",
                    "hm-package-viewer: only one savegame can be opened (see --help)\n"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
