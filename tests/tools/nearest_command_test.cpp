// hm-package-tool nearest on savegames made here: the exact output in each
// format, ties, and counts beyond the packages there are. Its command line
// is told in command_options_test, savegames it cannot read in
// package_tool_test.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// The savegame layout shared by every case; each case's records are written through it by
// BuildSavegame.
const SampleLayout kLayout = {{10, 20, 30, 40, 50}, 0, 0};

// Distances from 0,0 that are exact: 1.5, 5, 5 and 10.
const SampleRecord kA = {154, 3.0f, 4.0f, 5.0f};
// The last three numbers are x, y and z as the output prints them; z differs between records so
// each output row shows which record it is.
const SampleRecord kB = {154, -6.0f, 8.0f, 12.0f};
const SampleRecord kC = {154, 0.0f, -5.0f, 20.0f};
const SampleRecord kD = {154, 1.5f, 0.0f, 9.5f};
// Its first field is 12, not 154 as in the others, and the expected output never counts it:
// FromTheCentre gives five records and expects 4 packages.
const SampleRecord kOther = {12, 0.0f, 0.0f, 0.0f};
// An x that is not a number gives no distance, and NoPlaceLeftOut expects such records to be
// dropped even when -n asks for a million.
const SampleRecord kNoPlace = {154, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f};

// Five at distance 5 from 10,10, one far off.
const SampleRecord kNorthEast = {154, 13.0f, 14.0f, 1.0f};
// Offsets from 10,10: South 0,-5, NorthWest -4,3, East 5,0, SouthWest -3,-4 and NorthEast 3,4,
// each at distance 5; z runs 1 to 6 so a tie's row names its record.
const SampleRecord kSouth = {154, 10.0f, 5.0f, 2.0f};
const SampleRecord kNorthWest = {154, 6.0f, 13.0f, 3.0f};
const SampleRecord kEast = {154, 15.0f, 10.0f, 4.0f};
const SampleRecord kSouthWest = {154, 7.0f, 6.0f, 5.0f};
const SampleRecord kFar = {154, 100.0f, 100.0f, 6.0f};

// Text format prints this after the first line only when there is a row: NoPackages expects the
// first line alone.
const char kHeader[] =
    "     #             x             y           z      distance  direction\n";

// Replaces every PATH, searching from the start again after each replacement; only the text format
// names the savegame, so csv and json expectations are compared as written.
std::string WithPath(std::string text, const std::string& path)
{
    for (size_t at; (at = text.find("PATH")) != std::string::npos;) {
        text.replace(at, 4, path);
    }
    return text;
}

// One savegame and the exact stdout it must give in each format; the case's options go before the
// format option on the command line.
struct NearestCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<SampleRecord> records;
    std::string text;  // PATH stands for the savegame
    std::string csv;
    std::string json;
};

// gtest prints a parameter with this in failure messages, so a failing case shows its name rather
// than the struct's bytes.
void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.name;
}

class NearestCommandTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestCommandTest, PrintsEachFormatExactly)
{
    const NearestCase& c = GetParam();
    TempDir dir;
    std::string path = dir.File("game.b");
    ASSERT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, c.records)));
    // With no option, the output must be exactly what --format text prints; json is spelled with
    // '=' so that form is covered too.
    struct {
        std::vector<std::string> options;
        std::string expected;
    } formats[] = {
        {{}, WithPath(c.text, path)},
        {{"--format", "text"}, WithPath(c.text, path)},
        {{"--format", "csv"}, c.csv},
        {{"--format=json"}, c.json},
    };
    // Each format runs the tool afresh on the same file: nearest, the case's options, the format's
    // options, then the savegame.
    for (const auto& format : formats) {
        std::vector<std::string> args = {"nearest"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), format.options.begin(), format.options.end());
        args.push_back(path);
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The format's last word tells which run failed; the run with no options adds nothing.
        EXPECT_EQ(r.out, format.expected) << (format.options.empty() ? "" : format.options.back());
    }
}

// In NegativePointAndZeroDistance, kA lies 9,-4 from -6,8: sqrt(97) is 9.8488578, shown as 9.85 in
// text and in full in csv and json, with direction SE.
INSTANTIATE_TEST_SUITE_P(
    Savegames, NearestCommandTest,
    ::testing::Values(
        // Five asked for, four there; kA and kC tie and keep the file's order.
        NearestCase{"FromTheCentre",
                    {},
                    {kB, kA, kOther, kC, kD},
                    "PATH: 4 packages nearest to 0.00,0.00\n" + std::string(kHeader) +
                        "     1          1.50          0.00        9.50          1.50  E\n"
                        "     2          3.00          4.00        5.00          5.00  NE\n"
                        "     3          0.00         -5.00       20.00          5.00  S\n"
                        "     4         -6.00          8.00       12.00         10.00  NW\n",
                    "rank,x,y,z,distance,direction\n"
                    "1,1.5,0,9.5,1.5,E\n"
                    "2,3,4,5,5,NE\n"
                    "3,0,-5,20,5,S\n"
                    "4,-6,8,12,10,NW\n",
                    "{\"from\": {\"x\": 0, \"y\": 0}, \"count\": 4, \"packages\": [\n"
                    "  {\"rank\": 1, \"x\": 1.5, \"y\": 0, \"z\": 9.5, \"distance\": 1.5, "
                    "\"direction\": \"E\"},\n"
                    "  {\"rank\": 2, \"x\": 3, \"y\": 4, \"z\": 5, \"distance\": 5, "
                    "\"direction\": \"NE\"},\n"
                    "  {\"rank\": 3, \"x\": 0, \"y\": -5, \"z\": 20, \"distance\": 5, "
                    "\"direction\": \"S\"},\n"
                    "  {\"rank\": 4, \"x\": -6, \"y\": 8, \"z\": 12, \"distance\": 10, "
                    "\"direction\": \"NW\"}\n"
                    "]}\n"},
        // Five at one distance, three asked for: the first three in the file.
        NearestCase{"TiesCutInFileOrder",
                    {"--from", "10,10", "-n", "3"},
                    {kFar, kSouth, kNorthWest, kEast, kNorthEast, kSouthWest},
                    "PATH: 3 packages nearest to 10.00,10.00\n" + std::string(kHeader) +
                        "     1         10.00          5.00        2.00          5.00  S\n"
                        "     2          6.00         13.00        3.00          5.00  NW\n"
                        "     3         15.00         10.00        4.00          5.00  E\n",
                    "rank,x,y,z,distance,direction\n"
                    "1,10,5,2,5,S\n"
                    "2,6,13,3,5,NW\n"
                    "3,15,10,4,5,E\n",
                    "{\"from\": {\"x\": 10, \"y\": 10}, \"count\": 3, \"packages\": [\n"
                    "  {\"rank\": 1, \"x\": 10, \"y\": 5, \"z\": 2, \"distance\": 5, "
                    "\"direction\": \"S\"},\n"
                    "  {\"rank\": 2, \"x\": 6, \"y\": 13, \"z\": 3, \"distance\": 5, "
                    "\"direction\": \"NW\"},\n"
                    "  {\"rank\": 3, \"x\": 15, \"y\": 10, \"z\": 4, \"distance\": 5, "
                    "\"direction\": \"E\"}\n"
                    "]}\n"},
        // A package with no place on the map is no one's nearest.
        NearestCase{"NoPlaceLeftOut",
                    {"-n", "1000000"},
                    {kNoPlace, kC, kNoPlace},
                    "PATH: 1 package nearest to 0.00,0.00\n" + std::string(kHeader) +
                        "     1          0.00         -5.00       20.00          5.00  S\n",
                    "rank,x,y,z,distance,direction\n"
                    "1,0,-5,20,5,S\n",
                    "{\"from\": {\"x\": 0, \"y\": 0}, \"count\": 1, \"packages\": [\n"
                    "  {\"rank\": 1, \"x\": 0, \"y\": -5, \"z\": 20, \"distance\": 5, "
                    "\"direction\": \"S\"}\n"
                    "]}\n"},
        NearestCase{"NoPackages",
                    {"--from", "1,2"},
                    {kOther},
                    "PATH: 0 packages nearest to 1.00,2.00\n",
                    "rank,x,y,z,distance,direction\n",
                    "{\"from\": {\"x\": 1, \"y\": 2}, \"count\": 0, \"packages\": []}\n"},
        // Negative coordinates after the option and after '='; a package on
        // the point has no direction: it is "here".
        NearestCase{"NegativePointAndZeroDistance",
                    {"--from=-6,8", "-n=2"},
                    {kA, kB, kC},
                    "PATH: 2 packages nearest to -6.00,8.00\n" + std::string(kHeader) +
                        "     1         -6.00          8.00       12.00          0.00  here\n"
                        "     2          3.00          4.00        5.00          9.85  SE\n",
                    "rank,x,y,z,distance,direction\n"
                    "1,-6,8,12,0,here\n"
                    "2,3,4,5,9.8488578,SE\n",
                    "{\"from\": {\"x\": -6, \"y\": 8}, \"count\": 2, \"packages\": [\n"
                    "  {\"rank\": 1, \"x\": -6, \"y\": 8, \"z\": 12, \"distance\": 0, "
                    "\"direction\": \"here\"},\n"
                    "  {\"rank\": 2, \"x\": 3, \"y\": 4, \"z\": 5, \"distance\": 9.8488578, "
                    "\"direction\": \"SE\"}\n"
                    "]}\n"}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

TEST(NearestHelp, HelpGoesToStdoutWithStatusZero)
{
    ToolResult r = RunTool({"nearest", "--help"});
    // Help is not an error: status 0 and nothing on stderr.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // rfind from position 0 returns 0 only when stdout starts with the usage line.
    EXPECT_EQ(r.out.rfind("usage: hm-package-tool nearest [--from X,Y] [-n N] "
                          "[--format text|csv|json] SAVEGAME\n",
                          0),
              0u);
    // The tool's general help lists nearest's synopsis indented by two spaces.
    r = RunTool({"--help"});
    EXPECT_NE(r.out.find("  nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME\n"),
              std::string::npos);
}

}  // namespace
