// hm-package-tool diff on pairs of savegames made here: the exact output in
// each format. Its command line is told in command_options_test, savegames
// it cannot read in package_tool_test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// The one layout that Savegame passes to BuildSavegame for every savegame in these tests, so the
// pairs differ only in their records.
const SampleLayout kLayout = {{10, 20, 30, 40, 50}, 0, 0};

// Packages used in the pairs, and a record of another type.
const SampleRecord kA = {154, 100.5f, -200.25f, 5.0f};
// kA, kB and kC share kA's first field and differ in position, so they count as three distinct
// packages.
const SampleRecord kB = {154, -1024.0f, 512.0f, 12.0f};
const SampleRecord kC = {154, 1.5f, 2.0f, 20.0f};
// Same position as kA but a different first field, so the diff leaves it out: it never shows up in
// any expected output, whichever side it is on.
const SampleRecord kOther = {12, 100.5f, -200.25f, 5.0f};
const SampleRecord kZero = {154, 0.0f, 0.0f, 0.0f};
// Differs from kZero only in the sign of x, for the SignedZeroIsAnotherPosition case.
const SampleRecord kNegativeZero = {154, -0.0f, 0.0f, 0.0f};

// Printed above each non-empty list in the text format; "#" sits at the end of the six columns
// that Row fills with the number.
const char kHeader[] = "     #             x             y           z\n";
// The text format's values after the row number: x and y in 14 columns each and z in 12, all with
// two decimals, as in "100.50" and "-1024.00".
const char kRowA[] = "        100.50       -200.25        5.00\n";
const char kRowB[] = "      -1024.00        512.00       12.00\n";
const char kRowC[] = "          1.50          2.00       20.00\n";

// Right-aligns number in six columns before the values, so Row(1, kRowA) gives "     1" followed
// by kRowA, in line with the header's "     #".
std::string Row(int number, const char* values)
{
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%6d", number);
    return prefix + std::string(values);
}

// Puts the savegames' paths in place of OLD and NEW.
std::string WithPaths(std::string text, const std::string& oldPath, const std::string& newPath)
{
    // find starts from the front each time, and OLD is replaced throughout before any NEW is.
    for (size_t at; (at = text.find("OLD")) != std::string::npos;) {
        text.replace(at, 3, oldPath);
    }
    for (size_t at; (at = text.find("NEW")) != std::string::npos;) {
        text.replace(at, 3, newPath);
    }
    return text;
}

// One pair of savegames with the exact stdout of each format. Only text names the files; csv and
// json never carry the paths.
struct DiffCase {
    const char* name;
    std::vector<SampleRecord> older;
    std::vector<SampleRecord> newer;
    std::string text;  // OLD and NEW stand for the paths
    std::string csv;
    std::string json;
};

// gtest calls this to describe a parameter in failure messages, so a failing case shows its name
// instead of a dump of its record vectors.
void PrintTo(const DiffCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each test gets a new TempDir, so the old.b and new.b of one case never meet another's.
class DiffTest : public ::testing::TestWithParam<DiffCase> {
protected:
    // EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
    // returning void; the path is returned even if writing failed.
    std::string Savegame(const char* name, const std::vector<SampleRecord>& records)
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, records)));
        return path;
    }

    TempDir dir_;
};

TEST_P(DiffTest, PrintsEachFormatExactly)
{
    const DiffCase& c = GetParam();
    std::string oldPath = Savegame("old.b", c.older);
    std::string newPath = Savegame("new.b", c.newer);
    // No option and "--format text" must print the same text, and json is given as one
    // "--format=json" argument, so both spellings of the option are covered.
    struct {
        std::vector<std::string> options;
        std::string expected;
    } formats[] = {
        {{}, WithPaths(c.text, oldPath, newPath)},
        {{"--format", "text"}, WithPaths(c.text, oldPath, newPath)},
        {{"--format", "csv"}, c.csv},
        {{"--format=json"}, c.json},
    };
    for (const auto& format : formats) {
        std::vector<std::string> args = {"diff"};
        // Options go after "diff" and before the two paths, in that order.
        args.insert(args.end(), format.options.begin(), format.options.end());
        args.push_back(oldPath);
        args.push_back(newPath);
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // On a mismatch the last option, the format's name, is printed; the default run prints
        // nothing extra.
        EXPECT_EQ(r.out, format.expected) << (format.options.empty() ? "" : format.options.back());
    }
}

// In these cases a package is listed in the order of the savegame it comes from, not sorted
// (AllCollected prints kC before kA as OLD holds them). A mere change of order is no difference
// (NoneCollected). Copies are counted: three kA before and two after make one collected, one kB
// before and two after one new. "package" is singular for a count of one. CSV and JSON print
// numbers in their shortest form (100.5, 5, -1024, -0), and JSON lists all collected entries
// before the new ones.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DiffTest,
    ::testing::Values(
        DiffCase{"NoneCollected",
                 {kA, kOther, kB},
                 {kOther, kA, kB},
                 "0 packages collected (in OLD, not in NEW)\n"
                 "0 packages new (in NEW, not in OLD)\n",
                 "side,x,y,z\n",
                 "{\"collected\": 0, \"new\": 0, \"packages\": []}\n"},
        DiffCase{"SomeCollected",
                 {kA, kB, kC},
                 {kB},
                 "2 packages collected (in OLD, not in NEW)\n" + std::string(kHeader) +
                     Row(1, kRowA) + Row(2, kRowC) + "0 packages new (in NEW, not in OLD)\n",
                 "side,x,y,z\ncollected,100.5,-200.25,5\ncollected,1.5,2,20\n",
                 "{\"collected\": 2, \"new\": 0, \"packages\": [\n"
                 "  {\"side\": \"collected\", \"x\": 100.5, \"y\": -200.25, \"z\": 5},\n"
                 "  {\"side\": \"collected\", \"x\": 1.5, \"y\": 2, \"z\": 20}\n"
                 "]}\n"},
        DiffCase{"AllCollected",
                 {kC, kA},
                 {kOther},
                 "2 packages collected (in OLD, not in NEW)\n" + std::string(kHeader) +
                     Row(1, kRowC) + Row(2, kRowA) + "0 packages new (in NEW, not in OLD)\n",
                 "side,x,y,z\ncollected,1.5,2,20\ncollected,100.5,-200.25,5\n",
                 "{\"collected\": 2, \"new\": 0, \"packages\": [\n"
                 "  {\"side\": \"collected\", \"x\": 1.5, \"y\": 2, \"z\": 20},\n"
                 "  {\"side\": \"collected\", \"x\": 100.5, \"y\": -200.25, \"z\": 5}\n"
                 "]}\n"},
        DiffCase{"OlderSaveLoaded",
                 {kB},
                 {kC, kB, kA},
                 "0 packages collected (in OLD, not in NEW)\n"
                 "2 packages new (in NEW, not in OLD)\n" +
                     std::string(kHeader) + Row(1, kRowC) + Row(2, kRowA),
                 "side,x,y,z\nnew,1.5,2,20\nnew,100.5,-200.25,5\n",
                 "{\"collected\": 0, \"new\": 2, \"packages\": [\n"
                 "  {\"side\": \"new\", \"x\": 1.5, \"y\": 2, \"z\": 20},\n"
                 "  {\"side\": \"new\", \"x\": 100.5, \"y\": -200.25, \"z\": 5}\n"
                 "]}\n"},
        DiffCase{"CollectedAndNew",
                 {kA, kB},
                 {kB, kC},
                 "1 package collected (in OLD, not in NEW)\n" + std::string(kHeader) +
                     Row(1, kRowA) + "1 package new (in NEW, not in OLD)\n" + kHeader +
                     Row(1, kRowC),
                 "side,x,y,z\ncollected,100.5,-200.25,5\nnew,1.5,2,20\n",
                 "{\"collected\": 1, \"new\": 1, \"packages\": [\n"
                 "  {\"side\": \"collected\", \"x\": 100.5, \"y\": -200.25, \"z\": 5},\n"
                 "  {\"side\": \"new\", \"x\": 1.5, \"y\": 2, \"z\": 20}\n"
                 "]}\n"},
        // Two at one position before and one after: one of them was collected.
        DiffCase{"DuplicatesAtOnePosition",
                 {kA, kB, kA, kA},
                 {kB, kA, kB, kA},
                 "1 package collected (in OLD, not in NEW)\n" + std::string(kHeader) +
                     Row(1, kRowA) + "1 package new (in NEW, not in OLD)\n" + kHeader +
                     Row(1, kRowB),
                 "side,x,y,z\ncollected,100.5,-200.25,5\nnew,-1024,512,12\n",
                 "{\"collected\": 1, \"new\": 1, \"packages\": [\n"
                 "  {\"side\": \"collected\", \"x\": 100.5, \"y\": -200.25, \"z\": 5},\n"
                 "  {\"side\": \"new\", \"x\": -1024, \"y\": 512, \"z\": 12}\n"
                 "]}\n"},
        // Positions are compared bit for bit: -0 is not 0.
        DiffCase{"SignedZeroIsAnotherPosition",
                 {kZero},
                 {kNegativeZero},
                 "1 package collected (in OLD, not in NEW)\n" + std::string(kHeader) +
                     Row(1, "          0.00          0.00        0.00\n") +
                     "1 package new (in NEW, not in OLD)\n" + kHeader +
                     Row(1, "         -0.00          0.00        0.00\n"),
                 "side,x,y,z\ncollected,0,0,0\nnew,-0,0,0\n",
                 "{\"collected\": 1, \"new\": 1, \"packages\": [\n"
                 "  {\"side\": \"collected\", \"x\": 0, \"y\": 0, \"z\": 0},\n"
                 "  {\"side\": \"new\", \"x\": -0, \"y\": 0, \"z\": 0}\n"
                 "]}\n"}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return info.param.name; });

// rfind with position 0 only matches at the start, so comparing with 0u checks that the help
// begins with the usage line.
TEST(DiffHelp, HelpGoesToStdoutWithStatusZero)
{
    ToolResult r = RunTool({"diff", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: hm-package-tool diff [--format text|csv|json] OLD NEW\n", 0),
              0u);
    // The help of the tool as a whole must list diff with the same arguments, indented by two
    // spaces.
    r = RunTool({"--help"});
    EXPECT_NE(r.out.find("  diff [--format text|csv|json] OLD NEW\n"), std::string::npos);
}

}  // namespace
