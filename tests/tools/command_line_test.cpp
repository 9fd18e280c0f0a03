// The command-line rules every command of hm-package-tool shares, and the
// point and format values, read in-process from tables.
#include "tools/package_tool/command_line.h"

#include <math.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/command_line_text.h"

namespace {

// A command with the shapes of option the commands use: a value, a switch,
// a value taken up to twice, and two operands.
struct Read {
    // `value` is shared by --value and -v. `first` and `second` are the two --twice entries.
    CommandLineResult result;
    std::string message;  // the usage error's text
    const char* value;
    int flag;
    const char* first;
    const char* second;
    const char* operands[2];
};

// The values read point into `argv`, which outlives them.
Read ReadLine(ArgumentVector* argv)
{
    // Fields the parser leaves alone stay NULL and read as "(none)".
    Read read = {kCommandLineRun, "", NULL, 0, NULL, NULL, {NULL, NULL}};
    // "--twice" is listed twice. The table cases show the first use filling `first`, the second
    // filling `second`, and a third overwriting `first`. -v writes the same field as --value, so
    // the later of the two wins.
    const CommandOption options[] = {
        {"--value", &read.value, NULL},
        {"--flag", NULL, &read.flag},
        {"--twice", &read.first, NULL},
        {"--twice", &read.second, NULL},
        {"-v", &read.value, NULL},
    };
    const char* const operandNames[] = {"first file", "second file"};
    // The counts 5 and 2 must match the option and operand tables. The last text is the message
    // given for a third operand.
    const CommandSyntax syntax = {"test", options, 5, operandNames, 2, "more than two files given"};
    CommandLineFault fault;
    read.result = ParseCommandLine(&syntax, argv->count(), argv->values(), read.operands, &fault);
    // The message is built only for a usage error. For a run or help it stays empty, and the table
    // expects "" there.
    if (read.result == kCommandLineWrong) {
        read.message = FaultText(fault);
    }
    return read;
}

// NULL maps to "(none)", so the checks compare text rather than pointers and show a missing value
// in a failure.
std::string Text(const char* value)
{
    return value != NULL ? value : "(none)";
}

struct LineCase {
    const char* name;
    std::vector<std::string> args;
    CommandLineResult result;
    std::string message;  // for kCommandLineWrong
    const char* value;    // NULL: not given
    int flag;
    const char* first;
    const char* second;
    const char* operand0;
    const char* operand1;
};

// gtest prints the case by its name instead of dumping its fields.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsOptionsAndOperandsOrSaysWhatIsWrong)
{
    const LineCase& c = GetParam();
    ArgumentVector argv(c.args);
    Read read = ReadLine(&argv);
    // ASSERT stops here on a wrong result and shows the parser's own message.
    ASSERT_EQ(read.result, c.result) << read.message;
    EXPECT_EQ(read.message, c.message);
    // Help and usage errors carry no values to check.
    if (c.result != kCommandLineRun) {
        return;
    }
    EXPECT_EQ(Text(read.value), Text(c.value));
    EXPECT_EQ(read.flag, c.flag);
    EXPECT_EQ(Text(read.first), Text(c.first));
    EXPECT_EQ(Text(read.second), Text(c.second));
    EXPECT_EQ(Text(read.operands[0]), Text(c.operand0));
    EXPECT_EQ(Text(read.operands[1]), Text(c.operand1));
}

// Short names keep the table rows narrow.
const CommandLineResult kRun = kCommandLineRun;
const CommandLineResult kWrong = kCommandLineWrong;

// Each case's name becomes its test name, so names must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"OperandsOnly", {"a", "b"}, kRun, "", NULL, 0, NULL, NULL, "a", "b"},
        LineCase{"ValueAfterTheOption", {"--value", "x", "a", "b"}, kRun, "", "x", 0, NULL, NULL,
                 "a", "b"},
        LineCase{"ValueAfterEquals", {"a", "--value=x=y", "b"}, kRun, "", "x=y", 0, NULL, NULL,
                 "a", "b"},
        LineCase{"ShortOptionWithEquals", {"-v=5", "a", "b"}, kRun, "", "5", 0, NULL, NULL, "a",
                 "b"},
        // A value may look like an option: it is taken as the value.
        LineCase{"ValueThatLooksLikeAnOption", {"--value", "--flag", "a", "b"}, kRun, "",
                 "--flag", 0, NULL, NULL, "a", "b"},
        LineCase{"NegativeValue", {"--value", "-3,4", "a", "b"}, kRun, "", "-3,4", 0, NULL, NULL,
                 "a", "b"},
        LineCase{"LastValueWins", {"--value", "x", "--value=y", "a", "b"}, kRun, "", "y", 0, NULL,
                 NULL, "a", "b"},
        LineCase{"Switch", {"a", "--flag", "b"}, kRun, "", NULL, 1, NULL, NULL, "a", "b"},
        LineCase{"AnOptionListedTwiceTakesTwoValuesInOrder", {"--twice", "1", "--twice=2", "a", "b"},
                 kRun, "", NULL, 0, "1", "2", "a", "b"},
        LineCase{"ThenTheLastWinsAgain", {"--twice", "1", "--twice", "2", "--twice", "3", "a", "b"},
                 kRun, "", NULL, 0, "3", "2", "a", "b"},
        LineCase{"DoubleDashEndsTheOptions", {"--", "--flag", "-v"}, kRun, "", NULL, 0, NULL, NULL,
                 "--flag", "-v"},
        LineCase{"ALoneDashIsAnOperand", {"-", "b"}, kRun, "", NULL, 0, NULL, NULL, "-", "b"},
        LineCase{"HelpWins", {"--value", "x", "--help", "--bogus"}, kCommandLineHelp, "", NULL, 0,
                 NULL, NULL, NULL, NULL},
        LineCase{"ShortHelp", {"a", "-h"}, kCommandLineHelp, "", NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"HelpAfterDoubleDashIsAnOperand", {"a", "--", "--help"}, kRun, "", NULL, 0, NULL,
                 NULL, "a", "--help"},
        LineCase{"UnknownOption", {"--bogus", "a", "b"}, kWrong, "test: unknown option '--bogus'",
                 NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"PrefixOfAnOptionIsUnknown", {"--val", "x", "a", "b"}, kWrong,
                 "test: unknown option '--val'", NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"SwitchWithAValue", {"--flag=yes", "a", "b"}, kWrong,
                 "test: --flag takes no value", NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"ValueMissingAtTheEnd", {"a", "b", "--value"}, kWrong,
                 "test: --value needs a value", NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"EmptyValue", {"--value=", "a", "b"}, kWrong, "test: --value needs a value", NULL,
                 0, NULL, NULL, NULL, NULL},
        LineCase{"EmptyValueAfterTheOption", {"--value", "", "a", "b"}, kWrong,
                 "test: --value needs a value", NULL, 0, NULL, NULL, NULL, NULL},
        LineCase{"NoOperand", {}, kWrong, "test: no first file given", NULL, 0, NULL, NULL, NULL,
                 NULL},
        LineCase{"OneOperand", {"a", "--flag"}, kWrong, "test: no second file given", NULL, 0,
                 NULL, NULL, NULL, NULL},
        LineCase{"ThreeOperands", {"a", "b", "c"}, kWrong, "test: more than two files given", NULL,
                 0, NULL, NULL, NULL, NULL}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A message the shared rules make ends at 511 bytes, however long the
// argument it names.
TEST(CommandLineMessageTest, ALongArgumentIsCutInTheMessage)
{
    // The option is 602 bytes long. FaultText measures the full formatted length, so the cut to
    // 511 comes from the fault the parser fills in.
    std::string option = "--" + std::string(600, 'x');
    ArgumentVector argv({option, "a", "b"});
    Read read = ReadLine(&argv);
    ASSERT_EQ(read.result, kCommandLineWrong);
    EXPECT_EQ(read.message.size(), 511u);
    // rfind with a start of 0 checks that the message begins with this prefix.
    EXPECT_EQ(read.message.rfind("test: unknown option '--xxx", 0), 0u);
}

struct PointCase {
    const char* text;
    bool valid;
    float x;
    float y;
};

void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << "'" << c.text << "'";
}

class PointValueTest : public ::testing::TestWithParam<PointCase> {};

// x and y are compared only for valid cases. The expected floats, such as 120.5 and -0.25, are
// exact in binary, so EXPECT_EQ is exact.
TEST_P(PointValueTest, TakesTwoFiniteNumbersAroundTheFirstComma)
{
    const PointCase& c = GetParam();
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(ParsePointValue(c.text, &x, &y) != 0, c.valid);
    if (c.valid) {
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The rows show the rules. Blanks are allowed before a number (" 3, 4") but not after one ("1 ,2",
// "1,2 "). Hex is read ("0x10" gives 16). "inf", "nan" and 1e39, which is above float's range of
// about 3.4e38, are refused.
INSTANTIATE_TEST_SUITE_P(
    Points, PointValueTest,
    ::testing::Values(PointCase{"1,2", true, 1.0f, 2.0f}, PointCase{"-6,8", true, -6.0f, 8.0f},
                      PointCase{"120.5,-300", true, 120.5f, -300.0f},
                      PointCase{" 3, 4", true, 3.0f, 4.0f},  // strtof's leading blanks
                      PointCase{"1e3,-2.5e-1", true, 1000.0f, -0.25f},
                      PointCase{"0x10,0", true, 16.0f, 0.0f},
                      PointCase{"3", false, 0, 0}, PointCase{"1,", false, 0, 0},
                      PointCase{",1", false, 0, 0}, PointCase{"1,2,3", false, 0, 0},
                      PointCase{"1 ,2", false, 0, 0}, PointCase{"1,2 ", false, 0, 0},
                      PointCase{"here,there", false, 0, 0}, PointCase{"inf,0", false, 0, 0},
                      PointCase{"0,nan", false, 0, 0}, PointCase{"1e39,0", false, 0, 0},
                      PointCase{"0,-1e39", false, 0, 0}, PointCase{"", false, 0, 0},
                      // A first number longer than any number is refused.
                      PointCase{"00000000000000000000000000000000000000000000000000000000000000001,2",
                                false, 0, 0}));

TEST(OutputFormatTest, NamesTheThreeFormatsExactly)
{
    OutputFormat format = kOutputText;
    EXPECT_TRUE(ParseOutputFormat("csv", &format));
    EXPECT_EQ(format, kOutputCsv);
    EXPECT_TRUE(ParseOutputFormat("json", &format));
    EXPECT_EQ(format, kOutputJson);
    EXPECT_TRUE(ParseOutputFormat("text", &format));
    EXPECT_EQ(format, kOutputText);
    // Matching is exact and case-sensitive. "CSV", "text " and the prefix "tex" are all refused.
    for (const char* name : {"xml", "CSV", "", "text ", "tex"}) {
        EXPECT_FALSE(ParseOutputFormat(name, &format)) << name;
    }
}

}  // namespace
