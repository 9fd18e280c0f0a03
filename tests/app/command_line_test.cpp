// The viewer's command line, as Windows hands it to WinMain and as the Linux
// entry quotes its arguments into it.
#include "app/command_line.h"

#include <string.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A row of the parse table: the line as WinMain gets it (NULL allowed), the kind expected, and the
// savegame expected when that kind is kViewerRun.
struct ParseCase {
    const char* name;
    const char* line;
    ViewerCommandKind kind;
    const char* savegame;
};

// Rows cover empty input, quoting rules, help and version, usage errors and '--' ending options;
// an option after the savegame still decides the kind, as 'slot1.b --help' gives help.
const ParseCase kParseCases[] = {
    {"NoLine", NULL, kViewerRun, ""},
    {"Empty", "", kViewerRun, ""},
    {"OnlyBlanks", "  \t ", kViewerRun, ""},
    {"Plain", "slot1.b", kViewerRun, "slot1.b"},
    {"Absolute", "/home/player/saves/slot1.b", kViewerRun, "/home/player/saves/slot1.b"},
    {"Relative", "../saves/slot1.b", kViewerRun, "../saves/slot1.b"},
    {"Windows", "C:\\Games\\Saves\\slot1.b", kViewerRun, "C:\\Games\\Saves\\slot1.b"},
    {"QuotedWithBlanks", "\"/home/player/My Saves/slot 1.b\"", kViewerRun,
     "/home/player/My Saves/slot 1.b"},
    {"QuotedPart", "/saves/\"my slot\".b", kViewerRun, "/saves/my slot.b"},
    {"BlanksAround", "   slot1.b  ", kViewerRun, "slot1.b"},
    {"EscapedQuote", "\"a \\\"b\\\".b\"", kViewerRun, "a \"b\".b"},
    {"BackslashesBeforeClosingQuote", "\"C:\\Saves\\\\\"", kViewerRun, "C:\\Saves\\"},
    {"DoubledQuoteInsideQuotes", "\"a \"\"b\"\".b\"", kViewerRun, "a \"b\".b"},
    {"Help", "--help", kViewerHelp, ""},
    {"ShortHelp", "-h", kViewerHelp, ""},
    {"HelpAfterSavegame", "slot1.b --help", kViewerHelp, ""},
    {"Version", "--version", kViewerVersion, ""},
    {"UnknownOption", "--follow", kViewerUsageError, ""},
    {"UnknownShortOption", "-x", kViewerUsageError, ""},
    {"TwoSavegames", "a.b b.b", kViewerUsageError, ""},
    {"DashDashEndsOptions", "-- -x.b", kViewerRun, "-x.b"},
    {"LoneDashIsAFile", "-", kViewerRun, "-"},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, GivesTheCommandAndTheSavegame)
{
    const ParseCase& c = GetParam();
    ViewerCommand command;
    // A non-zero fill first makes any field the parser leaves unwritten show as garbage, so the
    // checks below prove it sets kind, savegame and savegameTooLong itself.
    memset(&command, 0x5A, sizeof command);
    ParseViewerCommandLine(c.line, &command);
    EXPECT_EQ(command.kind, c.kind);
    if (c.kind == kViewerRun) {
        EXPECT_STREQ(command.savegame, c.savegame);
        EXPECT_EQ(command.savegameTooLong, 0);
    }
    // rfind from position 0 can match only there, so this checks the message starts with the
    // program's prefix.
    if (c.kind == kViewerUsageError) {
        EXPECT_EQ(std::string(command.problem).rfind("hm-package-viewer: ", 0), 0u)
            << command.problem;
    }
}

struct ModeCase {
    const char* name;
    const char* line;
    ViewerCommandKind kind;
    ViewerModeChoice mode;
    const char* savegame;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

// --mode chooses the mode for one start; without it the kept one holds.
TEST_P(ModeTest, ChoosesTheModeForThisStart)
{
    const ModeCase& c = GetParam();
    ViewerCommand command;
    ParseViewerCommandLine(c.line, &command);
    EXPECT_EQ(command.kind, c.kind);
    // The value may follow as the next word or after '=', and --mode may come after the savegame;
    // a missing or unknown value is a usage error naming the accepted values.
    if (c.kind == kViewerRun) {
        EXPECT_EQ(command.mode, c.mode);
        EXPECT_STREQ(command.savegame, c.savegame);
    } else {
        EXPECT_NE(std::string(command.problem).find("--mode takes player or classic"),
                  std::string::npos)
            << command.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ModeTest,
    ::testing::Values(ModeCase{"None", "slot1.b", kViewerRun, kModeAsKept, "slot1.b"},
                      ModeCase{"Player", "--mode player", kViewerRun, kModePlayer, ""},
                      ModeCase{"Classic", "--mode classic a.b", kViewerRun, kModeClassic, "a.b"},
                      ModeCase{"Joined", "--mode=player a.b", kViewerRun, kModePlayer, "a.b"},
                      ModeCase{"AfterSavegame", "a.b --mode classic", kViewerRun, kModeClassic,
                               "a.b"},
                      ModeCase{"Unknown", "--mode fancy", kViewerUsageError, kModeAsKept, ""},
                      ModeCase{"NoValue", "--mode", kViewerUsageError, kModeAsKept, ""}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Each row's name becomes its test's name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Lines, ParseTest, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             return std::string(info.param.name);
                         });

// The whole message is fixed: program prefix, the option in quotes, a pointer to --help and a
// trailing newline.
TEST(ViewerCommandLineTest, NamesTheUnknownOptionInItsMessage)
{
    ViewerCommand command;
    ParseViewerCommandLine("--follow slot1.b", &command);
    ASSERT_EQ(command.kind, kViewerUsageError);
    EXPECT_STREQ(command.problem, "hm-package-viewer: unknown option '--follow' (see --help)\n");
}

TEST(ViewerCommandLineTest, APathLongerThanTheViewerHoldsIsMarkedNotCut)
{
    // A slash, MAX_PATH letters and '.b' overflow the savegame buffer: the parser flags
    // savegameTooLong and leaves savegame empty instead of cutting it.
    std::string longPath = "/" + std::string(MAX_PATH, 'a') + ".b";
    ViewerCommand command;
    ParseViewerCommandLine(longPath.c_str(), &command);
    EXPECT_EQ(command.kind, kViewerRun);
    EXPECT_EQ(command.savegameTooLong, 1);
    EXPECT_STREQ(command.savegame, "");

    // MAX_PATH - 1 characters plus the NUL fill the buffer exactly, the longest path taken whole;
    // the same command is reused, so the flag must be cleared again.
    std::string longest(MAX_PATH - 1, 'b');
    ParseViewerCommandLine(longest.c_str(), &command);
    EXPECT_EQ(command.savegameTooLong, 0);
    EXPECT_EQ(std::string(command.savegame), longest);
}

// What the Linux entry quotes, the parser gives back unchanged.
TEST(ViewerCommandLineTest, QuotedArgumentsComeBackUnchanged)
{
    // Hard cases for the quoting: embedded quotes, trailing and doubled backslashes, a tab, an
    // empty argument, and a backslash before a quote.
    const char* arguments[] = {"slot1.b",        "/home/player/My Saves/slot 1.b",
                               "a\"b",           "trailing\\",
                               "two\\\\",        "\\\"mixed\\\\\"",
                               "tab\there",      "",
                               "ends in \\ and \""};
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        char line[512] = "";
        // The line starts empty for each argument, so parsing it must give back exactly one
        // savegame equal to the argument.
        ASSERT_TRUE(AppendQuotedArgument(line, sizeof line, argument));
        ViewerCommand command;
        ParseViewerCommandLine(line, &command);
        ASSERT_EQ(command.kind, kViewerRun);
        EXPECT_STREQ(command.savegame, argument);
    }
}

TEST(ViewerCommandLineTest, SeveralQuotedArgumentsStaySeparate)
{
    char line[512] = "";
    // Quoted '--' ends options, so the next argument, though it starts with '-', is taken as the
    // savegame, its blank kept by its quotes.
    ASSERT_TRUE(AppendQuotedArgument(line, sizeof line, "--"));
    ASSERT_TRUE(AppendQuotedArgument(line, sizeof line, "-my slot.b"));
    ViewerCommand command;
    ParseViewerCommandLine(line, &command);
    ASSERT_EQ(command.kind, kViewerRun);
    EXPECT_STREQ(command.savegame, "-my slot.b");
}

TEST(ViewerCommandLineTest, QuotingRefusesWhatDoesNotFit)
{
    char line[8] = "";
    EXPECT_TRUE(AppendQuotedArgument(line, sizeof line, "abcde"));  // "abcde" + NUL
    EXPECT_STREQ(line, "\"abcde\"");
    // 'abcdef' needs two quotes, six characters and a NUL, nine bytes against eight, so the append
    // reports failure.
    char small[8] = "";
    EXPECT_FALSE(AppendQuotedArgument(small, sizeof small, "abcdef"));
}

TEST(ViewerCommandLineTest, TextsNameTheProgramAndItsVersion)
{
    // The usage text must begin with this line; the version text must be exactly the name,
    // HM_VERSION and a newline.
    EXPECT_EQ(std::string(kViewerUsageText)
                  .rfind("usage: hm-package-viewer [--mode player|classic] [SAVEGAME]\n", 0),
              0u);
    EXPECT_EQ(std::string(kViewerVersionText), std::string("hm-package-viewer ") + HM_VERSION + "\n");
}

}  // namespace
