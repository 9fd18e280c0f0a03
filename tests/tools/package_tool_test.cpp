/*
 * Runs hm-package-tool's commands against savegames written here by BuildSavegame or taken from
 * the samples folder, and checks their exact output, status and written files. PackageToolTest
 * gives each test one temporary folder, in which Savegame writes game.b; the parameterised
 * fixtures derive from it and name their own files there. Most tests call the tool in this process
 * through Tool or RunTool, while ProgramTest runs the built program and the in-process tool on the
 * same arguments and demands identical results. Placeholder words in the case tables (OUT, GOOD,
 * DAMAGED, MISSING) are swapped for paths in that folder before each run.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tests/support/tool_runner.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// Every savegame built here shares this layout, so the good and the cut-short files in
// UnreadableSavegameTest differ only in their length.
const SampleLayout kLayout = {{10, 20, 30, 40, 50}, 0, 0};

// The tool in this process; the real program is run where that is what a
// test is about.
ToolResult Tool(const std::vector<std::string>& args)
{
    return RunTool(args);
}

uint32_t Bits(float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

class PackageToolTest : public ::testing::Test {
protected:
    // Writes the records to game.b in the test's folder and returns its path; a second call in one
    // test overwrites the first file. EXPECT is used rather than ASSERT because ASSERT cannot be
    // used in a function that returns a value, so a failed write is recorded and the path is still
    // returned.
    std::string Savegame(const std::vector<SampleRecord>& records)
    {
        std::string path = dir_.File("game.b");
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, records)));
        return path;
    }

    TempDir dir_;
};

TEST_F(PackageToolTest, CsvReadsBackToTheSameFloats)
{
    // Only type-154 records are listed, so the type-12 record must be skipped: three rows and the
    // header give the four lines checked below. The values probe printing: 1/3 never ends in
    // decimal, -0 keeps its sign, and 1.17549435e-38 and 1e-45 are the smallest normal and
    // subnormal floats.
    std::vector<SampleRecord> records = {
        {154, 1.0f / 3.0f, -2048.0f, 9.99f},
        {12, 5, 5, 5},
        {154, -0.0f, 1e30f, 15.01f},
        {154, 0.1f, 1.17549435e-38f, 1e-45f},
    };
    ToolResult r = Tool({"list", "--format", "csv", Savegame(records)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "x,y,z");
    // The second listed record: nine significant digits, as in 1.00000002e+30, are what any float
    // needs to read back to the same bits.
    EXPECT_EQ(lines[2], "-0,1.00000002e+30,15.0100002");

    // Row 0 is the header; line advances only for listed records, so each row stays paired with
    // its record.
    int line = 1;
    for (const SampleRecord& rec : records) {
        if (rec.type != 154) {
            continue;
        }
        float x, y, z;
        char tail;
        // The %c catches anything after the third number, so a trailing character makes sscanf
        // return 4 and fails the check.
        ASSERT_EQ(sscanf(lines[line].c_str(), "%g,%g,%g%c", &x, &y, &z, &tail), 3) << lines[line];
        EXPECT_EQ(Bits(x), Bits(rec.x)) << lines[line];
        EXPECT_EQ(Bits(y), Bits(rec.y)) << lines[line];
        EXPECT_EQ(Bits(z), Bits(rec.z)) << lines[line];
        line++;
    }
}

TEST_F(PackageToolTest, JsonHoldsTheCountAndTheList)
{
    // A quiet NaN built from its bits; JSON has no NaN, and the expected output shows it as null.
    float nan;
    uint32_t nanBits = 0x7FC00000;
    memcpy(&nan, &nanBits, 4);
    ToolResult r = Tool({"list", "--format=json", Savegame({{154, 1.5f, -2.0f, 12.0f},
                                                            {154, nan, 0.0f, 0.25f}})});
    ASSERT_EQ(r.status, 0) << r.err;
    // Numbers come out in their shortest form (-2.0f as -2, 12.0f as 12), each package on its own
    // line inside the list.
    EXPECT_EQ(r.out,
              "{\"count\": 2, \"packages\": [\n"
              "  {\"x\": 1.5, \"y\": -2, \"z\": 12},\n"
              "  {\"x\": null, \"y\": 0, \"z\": 0.25}\n"
              "]}\n");

    // A savegame with no type-154 record gives a count of 0 and an empty list on one line.
    r = Tool({"list", "--format", "json", Savegame({{3, 1, 1, 1}})});
    EXPECT_EQ(r.out, "{\"count\": 0, \"packages\": []}\n");
}

TEST_F(PackageToolTest, TextShowsTheCountAndATable)
{
    std::string path = Savegame({{154, 100.25f, -3.5f, 11.0f}, {154, 0, 0, 0}});
    ToolResult r = Tool({"list", path});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Four lines for two packages; lines[2] is the first package, whose y is shown with two
    // decimals, -3.5 as -3.50.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], path + ": 2 packages left");
    EXPECT_NE(lines[2].find("100.25"), std::string::npos);
    EXPECT_NE(lines[2].find("-3.50"), std::string::npos);
}

TEST_F(PackageToolTest, ListsTheDemoSavegame)
{
    ToolResult r = Tool({"list", "--format", "csv", HM_SAMPLES_DIR "/demo.b"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 73u);  // header and 72 packages
}

// The program itself, once per command: the same bytes, status and files
// as the tool run in this process, which the other tests use. OUT stands
// for a file the command writes, one for each run.
struct ProgramCase {
    const char* name;
    std::vector<std::string> args;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramTest : public PackageToolTest, public ::testing::WithParamInterface<ProgramCase> {
protected:
    // Runs the program or the tool in this process; the bytes of OUT after it.
    ToolResult Run(bool program, std::string* written)
    {
        // out is removed before each run, so a file left by the other run cannot pass for this
        // one's output.
        std::string out = dir_.File("out");
        remove(out.c_str());
        std::vector<std::string> args;
        for (const std::string& a : GetParam().args) {
            // Only an argument that is exactly OUT is replaced, unlike Put below, which replaces
            // the word inside longer strings.
            args.push_back(a == "OUT" ? out : a);
        }
        ToolResult r = program ? RunProgram(HM_PACKAGE_TOOL, args) : Tool(args);
        *written = ReadWholeFile(out);
        return r;
    }
};

TEST_P(ProgramTest, PrintsAndWritesWhatTheToolInThisProcessDoes)
{
    std::string programWrote;
    std::string hereWrote;
    // Both runs share the out path and Run clears it before each, so the program runs first and
    // the in-process tool second, each on a fresh file.
    ToolResult program = Run(true, &programWrote);
    ToolResult here = Run(false, &hereWrote);
    EXPECT_EQ(program.status, here.status);
    EXPECT_EQ(program.out, here.out);
    EXPECT_EQ(program.err, here.err);
    // A plain boolean check prints only this message, not the bytes of two whole files as
    // EXPECT_EQ would.
    EXPECT_TRUE(programWrote == hereWrote) << "the files written differ";
}

// The lambda names each instance after ProgramCase::name, so names must be unique and usable as
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Commands, ProgramTest,
    ::testing::Values(
        ProgramCase{"Version", {"--version"}},
        ProgramCase{"NoCommand", {}},
        ProgramCase{"List", {"list", HM_SAMPLES_DIR "/demo.b"}},
        ProgramCase{"Diff", {"diff", "--format", "csv", HM_SAMPLES_DIR "/many.b", HM_SAMPLES_DIR "/demo.b"}},
        ProgramCase{"Nearest", {"nearest", "--from", "250,-100", "-n", "7", HM_SAMPLES_DIR "/demo.b"}},
        ProgramCase{"Route", {"route", "--closed", "--format", "json", HM_SAMPLES_DIR "/demo.b"}},
        ProgramCase{"Render", {"render", "--size", "320x240", "--out", "OUT", HM_SAMPLES_DIR "/demo.b"}},
        ProgramCase{"Image", {"image", "--ppm", "OUT", "font.bmp"}},
        ProgramCase{"Map", {"map", "--world", "-2048,-2048,2048,2048", "--out", "OUT", "font.bmp"}},
        ProgramCase{"WrongCommandLine", {"nearest", "-n", "0", "x.b"}},
        // serve runs until it is stopped: its command line is checked here,
        // the server itself in serve_attack_test and the browser's checks.
        ProgramCase{"ServeWrongPort", {"serve", "--port", "65536", "x.b"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Every command that reads savegames says the same of one it cannot read:
// the path and the reader's words, status 1, nothing on standard output and
// nothing written. In the arguments and the lines, GOOD, DAMAGED (cut short)
// and MISSING stand for savegames made here, OUT for an output file.
struct ReadFailure {
    const char* name;
    std::vector<std::string> args;
    // The expected standard error, with the same placeholders as args.
    std::string err;
};

void PrintTo(const ReadFailure& f, std::ostream* os)
{
    *os << f.name;
}

class UnreadableSavegameTest : public PackageToolTest,
                               public ::testing::WithParamInterface<ReadFailure> {
protected:
    // Replaces every occurrence of each placeholder, also inside longer strings, so expected
    // messages such as 'hm-package-tool: MISSING: ...' carry the full path too.
    std::string Put(std::string text)
    {
        const std::pair<const char*, std::string> names[] = {
            {"GOOD", good_}, {"DAMAGED", damaged_}, {"MISSING", missing_}, {"OUT", out_}};
        for (const auto& name : names) {
            for (size_t at; (at = text.find(name.first)) != std::string::npos;) {
                text.replace(at, strlen(name.first), name.second);
            }
        }
        return text;
    }

    // These initialisers can call dir_ because the PackageToolTest base, and so dir_, is
    // constructed before this class's own members.
    std::string good_ = dir_.File("good.b");
    std::string damaged_ = dir_.File("damaged.b");
    // missing.b is never written, so it stays absent for the MISSING cases.
    std::string missing_ = dir_.File("missing.b");
    std::string out_ = dir_.File("out.png");
};

TEST_P(UnreadableSavegameTest, IsReportedInTheReadersWords)
{
    const ReadFailure& f = GetParam();
    std::vector<SampleRecord> records = {{154, 1, 2, 3}, {154, 4, 5, 6}};
    ASSERT_TRUE(WriteFileBytes(good_, BuildSavegame(kLayout, records)));
    std::vector<unsigned char> cut = BuildSavegame(kLayout, records);
    // Dropping the last 40 bytes gives a file the reader must call damaged or truncated.
    cut.resize(cut.size() - 40);
    ASSERT_TRUE(WriteFileBytes(damaged_, cut));
    std::vector<std::string> args;
    for (const std::string& a : f.args) {
        args.push_back(Put(a));
    }
    ToolResult r = Tool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Put(f.err));
    // No case may create the output file; the test only names out_ and never writes it.
    EXPECT_EQ(ReadWholeFile(out_), "") << "something was written";
}

// Tails of the reader's messages; each expected line puts the program name and the path before
// them.
const char kCannotOpen[] = ": Error ! : Error opening file !\n";
const char kDamaged[] = ": Error ! : Savegame is damaged or truncated !\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, UnreadableSavegameTest,
    ::testing::Values(
        ReadFailure{"ListMissing", {"list", "MISSING"}, "hm-package-tool: MISSING" + std::string(kCannotOpen)},
        ReadFailure{"ListDamaged", {"list", "--format", "csv", "DAMAGED"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged)},
        ReadFailure{"ListFolder", {"list", "/"}, "hm-package-tool: /" + std::string(kCannotOpen)},
        // No shorter limit than the system's: a name too long for it is a
        // file that cannot be opened.
        ReadFailure{"ListNameTooLong", {"list", std::string(300, 'a')},
                    "hm-package-tool: " + std::string(300, 'a') + kCannotOpen},
        ReadFailure{"DiffOldMissing", {"diff", "MISSING", "GOOD"},
                    "hm-package-tool: MISSING" + std::string(kCannotOpen)},
        ReadFailure{"DiffNewDamaged", {"diff", "--format", "csv", "GOOD", "DAMAGED"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged)},
        // Both are read, so that one run tells about both.
        ReadFailure{"DiffBothBad", {"diff", "--format", "json", "DAMAGED", "MISSING"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged) +
                        "hm-package-tool: MISSING" + kCannotOpen},
        ReadFailure{"DiffFolder", {"diff", "GOOD", "/"}, "hm-package-tool: /" + std::string(kCannotOpen)},
        ReadFailure{"NearestMissing", {"nearest", "MISSING"},
                    "hm-package-tool: MISSING" + std::string(kCannotOpen)},
        ReadFailure{"NearestDamaged", {"nearest", "--format", "json", "DAMAGED"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged)},
        ReadFailure{"NearestFolder", {"nearest", "/"}, "hm-package-tool: /" + std::string(kCannotOpen)},
        ReadFailure{"RouteMissing", {"route", "MISSING"},
                    "hm-package-tool: MISSING" + std::string(kCannotOpen)},
        ReadFailure{"RouteDamaged", {"route", "--closed", "DAMAGED"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged)},
        ReadFailure{"RouteFolder", {"route", "/"}, "hm-package-tool: /" + std::string(kCannotOpen)},
        ReadFailure{"RenderMissing", {"render", "--out", "OUT", "MISSING"},
                    "hm-package-tool: MISSING" + std::string(kCannotOpen)},
        ReadFailure{"RenderDamaged", {"render", "--out", "OUT", "DAMAGED"},
                    "hm-package-tool: DAMAGED" + std::string(kDamaged)}),
    [](const ::testing::TestParamInfo<ReadFailure>& info) { return info.param.name; });

// A wrong command line ends with the command's words, the hint to the
// command's own --help, and status 2; each command's --help and -h print
// its usage on standard output with status 0. What each command reads is
// told in command_options_test.
struct CommandUsage {
    const char* command;
    std::vector<std::string> wrong;  // a wrong command line, after the command
    const char* error;               // its first line
};

void PrintTo(const CommandUsage& c, std::ostream* os)
{
    *os << c.command;
}

// The cases only run the tool on fixed arguments, so no temporary folder is set up.
class PackageToolUsageTest : public ::testing::TestWithParam<CommandUsage> {};

TEST_P(PackageToolUsageTest, EachCommandHasItsOwnHelpAndPointsToIt)
{
    const CommandUsage& c = GetParam();
    // The trailing space requires the command name to be followed by more usage text, not merely
    // to begin a longer word.
    const std::string usage = std::string("usage: hm-package-tool ") + c.command + " ";
    for (const char* help : {"--help", "-h"}) {
        ToolResult r = RunTool({c.command, help});
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_EQ(r.err, "") << help;
        // rfind with position 0 can only match at 0, which makes it a starts-with test.
        EXPECT_EQ(r.out.rfind(usage, 0), 0u) << help << ": " << r.out;
    }
    std::vector<std::string> args = {c.command};
    args.insert(args.end(), c.wrong.begin(), c.wrong.end());
    ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The wrong line yields exactly two lines: the command's error, then the hint to its own
    // --help.
    EXPECT_EQ(r.err, std::string("hm-package-tool: ") + c.error + "\nTry 'hm-package-tool " +
                         c.command + " --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PackageToolUsageTest,
    ::testing::Values(
        CommandUsage{"list", {"--format", "xml", "x.b"},
                     "list: unknown format 'xml' (text, csv or json)"},
        CommandUsage{"diff", {"old.b"}, "diff: no new savegame given"},
        CommandUsage{"nearest", {"-n", "demo.b"},
                     "nearest: -n lacks its number ('demo.b' is not one, and no savegame is "
                     "left)"},
        CommandUsage{"route", {"--open", "a.b"}, "route: unknown option '--open'"},
        CommandUsage{"render", {"a.b"}, "render: no --out FILE.png given"},
        CommandUsage{"image", {"--which", "x.bmp"}, "image: --which takes no picture"},
        CommandUsage{"map", {"--size", "3000", "p.png"}, "map: size '3000' is not 2048 or 4096"},
        CommandUsage{"serve", {"--port", "a.b"},
                     "serve: --port lacks its port ('a.b' is not one, and no savegame is left)"}),
    [](const ::testing::TestParamInfo<CommandUsage>& info) { return info.param.command; });

// A command the tool does not know points to the tool's help.
TEST(PackageToolUsage, AnUnknownCommandPointsToTheToolsHelp)
{
    ToolResult r = RunTool({"frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hm-package-tool: unknown command 'frobnicate'\nTry 'hm-package-tool --help'.\n");
}

TEST(PackageToolUsage, NoCommandPrintsTheUsageOnStandardError)
{
    ToolResult r = RunTool({});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only the first line of the usage is fixed here, by the same starts-with test.
    EXPECT_EQ(r.err.rfind("usage: hm-package-tool COMMAND [OPTIONS] FILE...\n", 0), 0u);
}

// Output that cannot be written is a failure with a reason, never a
// silent status.
TEST(PackageToolOutputTest, AFullStandardOutputIsReported)
{
    const std::string demo = HM_SAMPLES_DIR "/demo.b";
    const std::vector<std::vector<std::string>> commands = {
        {"list", demo}, {"list", "--format", "json", demo}, {"diff", demo, demo}};
    for (const std::vector<std::string>& args : commands) {
        // The second argument sends standard output to /dev/full, where every write fails with
        // ENOSPC on Linux; the tool must report strerror's text for it and exit with 1.
        ToolResult r = RunTool(args, "/dev/full");
        EXPECT_EQ(r.status, 1) << args.back();
        EXPECT_EQ(r.err, "hm-package-tool: cannot write to standard output: No space left on "
                         "device\n")
            << args.back();
    }
}

TEST(PackageToolHelp, HelpGoesToStdoutWithStatusZero)
{
    ToolResult r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("list [--format text|csv|json] SAVEGAME"), std::string::npos);
    r = RunTool({"--version"});
    EXPECT_EQ(r.status, 0);
    // HM_VERSION is a string literal joined at compile time, so the expected line follows the
    // build's version.
    EXPECT_EQ(r.out, "hm-package-tool " HM_VERSION "\n");
}

}  // namespace
