// hm-package-tool route on savegames made here: the exact output of a small
// route in each format, every package once in long ones, legs and totals
// that agree with the printed positions. Its command line is told in
// command_options_test, savegames it cannot read in package_tool_test.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "route/route.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// Tests the route command end to end. Each test writes a small savegame with BuildSavegame into a
// temporary folder, runs route in-process through RunTool, and reads what it prints. The exact
// cases compare whole outputs after WithPath puts in the savegame's path. The form cases read the
// CSV back through Fields and ReadCsvRoute, check the packages against list's CSV, and recompute
// each leg with RouteDistance. They then rerun route in text and JSON to check that the totals and
// counts agree across the formats. Further tests cover savegames without packages, positions that
// are not finite, a full standard output and the help text.
const SampleLayout kLayout = {{10, 20, 30, 40, 50}, 0, 0};

// Three packages on a line, 50 apart, the middle one first in the file; a
// record of another type among them.
const std::vector<SampleRecord> kLine = {
    {154, 30.0f, 40.0f, 5.0f},
    {12, 500.0f, 500.0f, 1.0f},
    {154, 0.0f, 0.0f, 1.0f},
    {154, 60.0f, 80.0f, 9.0f},
};

// The expected output with PATH, where it stands, replaced by the savegame's
// path.
std::string WithPath(std::string expected, const std::string& path)
{
    // Only the first PATH is replaced. An expectation without one is returned unchanged, as the
    // CSV and JSON cases have none.
    size_t at = expected.find("PATH");
    if (at != std::string::npos) {
        expected.replace(at, 4, path);
    }
    return expected;
}

// Splits one CSV line at its commas, keeping empty fields in the middle, such as the empty z of a
// back row. An empty line gives no fields at all.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final comma, so "1,2," would give two fields without this
    // step. Adding the empty one keeps the count at three.
    if (!line.empty() && line.back() == ',') {
        fields.push_back("");
    }
    return fields;
}

// Each test gets its own TempDir. Savegame returns the path even when writing failed; the
// EXPECT_TRUE records that failure.
class RouteCommandTest : public ::testing::Test {
protected:
    std::string Savegame(const std::vector<SampleRecord>& records, const char* name = "game.b")
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, records)));
        return path;
    }

    // The options come before the savegame path, which is always the last argument.
    ToolResult Route(std::vector<std::string> options, const std::string& path)
    {
        std::vector<std::string> args = {"route"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path);
        return RunTool(args);
    }

    TempDir dir_;
};

// One whole expected output of route for a given set of options.
struct ExactCase {
    const char* name;
    std::vector<std::string> options;
    std::string expected;  // PATH stands for the savegame
};

void PrintTo(const ExactCase& c, std::ostream* os)
{
    *os << c.name;
}

class RouteOutputTest : public RouteCommandTest, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(RouteOutputTest, PrintsTheRouteExactly)
{
    const ExactCase& c = GetParam();
    // Only the three type-154 records of kLine become stops, at (0,0), (30,40) and (60,80), 50
    // apart. For example, from 90,120 the nearer end (60,80) is 50 away, so that route's total is
    // 150.
    std::string path = Savegame(kLine);
    ToolResult r = Route(c.options, path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, WithPath(c.expected, path));
}

// The text format's column header, shared by the exact cases and the empty ones.
const char kTableHeader[] =
    "     #             x             y           z         leg         total\n";

// Without a start the open route begins at its lower-numbered end; the
// closed one at the savegame's first package, towards its lower-numbered
// neighbour; from a start the route goes to the nearer end first.
INSTANTIATE_TEST_SUITE_P(
    Line, RouteOutputTest,
    ::testing::Values(
        ExactCase{"Text",
                  {},
                  "PATH: 3 packages, open route\n" + std::string(kTableHeader) +
                      "     1          0.00          0.00        1.00        0.00          0.00\n"
                      "     2         30.00         40.00        5.00       50.00         50.00\n"
                      "     3         60.00         80.00        9.00       50.00        100.00\n"
                      "total 100.00\n"},
        ExactCase{"TextFrom",
                  {"--from", "90,120"},
                  "PATH: 3 packages, open route from 90.00,120.00\n" + std::string(kTableHeader) +
                      "     1         60.00         80.00        9.00       50.00         50.00\n"
                      "     2         30.00         40.00        5.00       50.00        100.00\n"
                      "     3          0.00          0.00        1.00       50.00        150.00\n"
                      "total 150.00\n"},
        ExactCase{"TextClosed",
                  {"--closed", "--format", "text"},
                  "PATH: 3 packages, closed route\n" + std::string(kTableHeader) +
                      "     1         30.00         40.00        5.00        0.00          0.00\n"
                      "     2          0.00          0.00        1.00       50.00         50.00\n"
                      "     3         60.00         80.00        9.00      100.00        150.00\n"
                      "  back         30.00         40.00                   50.00        200.00\n"
                      "total 200.00\n"},
        ExactCase{"Csv",
                  {"--format", "csv"},
                  "step,x,y,z,leg,total\n"
                  "1,0,0,1,0.00,0.00\n"
                  "2,30,40,5,50.00,50.00\n"
                  "3,60,80,9,50.00,100.00\n"},
        // Off the line: out to one end, along it, back from the other.
        ExactCase{"CsvClosedFrom",
                  {"--format=csv", "--closed", "--from=60,0"},
                  "step,x,y,z,leg,total\n"
                  "1,0,0,1,60.00,60.00\n"
                  "2,30,40,5,50.00,110.00\n"
                  "3,60,80,9,50.00,160.00\n"
                  "back,60,0,,80.00,240.00\n"},
        ExactCase{
            "Json",
            {"--format", "json"},
            "{\"count\": 3, \"total\": 100.00, \"stops\": [\n"
            "  {\"step\": 1, \"x\": 0, \"y\": 0, \"z\": 1, \"leg\": 0.00, \"total\": 0.00},\n"
            "  {\"step\": 2, \"x\": 30, \"y\": 40, \"z\": 5, \"leg\": 50.00, \"total\": 50.00},\n"
            "  {\"step\": 3, \"x\": 60, \"y\": 80, \"z\": 9, \"leg\": 50.00, \"total\": 100.00}\n"
            "]}\n"},
        ExactCase{
            "JsonClosedFrom",
            {"--closed", "--from", "60,0", "--format", "json"},
            "{\"from\": {\"x\": 60, \"y\": 0}, \"count\": 3, \"total\": 240.00, \"stops\": [\n"
            "  {\"step\": 1, \"x\": 0, \"y\": 0, \"z\": 1, \"leg\": 60.00, \"total\": 60.00},\n"
            "  {\"step\": 2, \"x\": 30, \"y\": 40, \"z\": 5, \"leg\": 50.00, \"total\": 110.00},\n"
            "  {\"step\": 3, \"x\": 60, \"y\": 80, \"z\": 9, \"leg\": 50.00, \"total\": 160.00}\n"
            "], \"return\": {\"x\": 60, \"y\": 0, \"leg\": 80.00, \"total\": 240.00}}\n"}),
    [](const ::testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

// Expected output for a savegame whose only record is not a package, so the route has zero stops.
struct EmptyCase {
    const char* name;
    std::vector<std::string> options;
    std::string expected;
};

void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

class EmptyRouteTest : public RouteCommandTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyRouteTest, PrintsTheHeaderAndATotalOfZero)
{
    const EmptyCase& c = GetParam();
    // A single type-12 record, which gives no package.
    std::string path = Savegame({{12, 1.0f, 2.0f, 3.0f}});
    ToolResult r = Route(c.options, path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, WithPath(c.expected, path));
}

// With no stops, CSV prints just its header even for a closed route, text still prints its header
// and a total of 0.00, and JSON keeps the from object with an empty stops array.
INSTANTIATE_TEST_SUITE_P(
    Formats, EmptyRouteTest,
    ::testing::Values(
        EmptyCase{"Text",
                  {},
                  "PATH: 0 packages, open route\n" + std::string(kTableHeader) + "total 0.00\n"},
        EmptyCase{"TextClosedFrom",
                  {"--closed", "--from", "5,5"},
                  "PATH: 0 packages, closed route from 5.00,5.00\n" + std::string(kTableHeader) +
                      "total 0.00\n"},
        EmptyCase{"Csv", {"--format", "csv", "--closed"}, "step,x,y,z,leg,total\n"},
        EmptyCase{
            "Json", {"--format", "json", "--from", "1,1"}, "{\"from\": {\"x\": 1, \"y\": 1}, \"count\": 0, \"total\": 0.00, \"stops\": []}\n"}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return info.param.name; });

// One stop of a CSV route, read back.
struct CsvStop {
    // The step as printed, either a number or "back".
    std::string step;
    // Kept as text so that it can be compared directly with the lines that list prints.
    std::string position;  // "x,y,z" as printed
    // Parsed with strtof, so that x and y equal the float RoutePoint values compared at the back
    // row.
    double x;
    double y;
    double leg;
    double total;
};

// The first line must be the CSV header. A row without exactly six fields fails the test and is
// skipped, so the stops that are returned are always complete.
std::vector<CsvStop> ReadCsvRoute(const std::string& out)
{
    std::vector<CsvStop> stops;
    std::vector<std::string> lines = Lines(out);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "step,x,y,z,leg,total");
    for (size_t i = 1; i < lines.size(); i++) {
        std::vector<std::string> f = Fields(lines[i]);
        EXPECT_EQ(f.size(), 6u) << lines[i];
        if (f.size() != 6) {
            continue;
        }
        CsvStop stop;
        stop.step = f[0];
        stop.position = f[1] + "," + f[2] + "," + f[3];
        stop.x = strtof(f[1].c_str(), NULL);
        stop.y = strtof(f[2].c_str(), NULL);
        stop.leg = strtod(f[4].c_str(), NULL);
        stop.total = strtod(f[5].c_str(), NULL);
        stops.push_back(stop);
    }
    return stops;
}

// Many packages over the map, some of them at one position.
std::vector<SampleRecord> ManyRecords()
{
    // The first twelve type-154 records are copied and inserted at index 50, so twelve positions
    // occur twice. Inserting there needs at least 50 records.
    std::vector<SampleRecord> records = SampleRecords(160, 40, 77);
    std::vector<SampleRecord> copies;
    for (const SampleRecord& r : records) {
        if (r.type == 154 && copies.size() < 12) {
            copies.push_back(r);
        }
    }
    records.insert(records.begin() + 50, copies.begin(), copies.end());
    return records;
}

// hasFrom says whether from was given on the command line; closed says whether a final back row is
// expected.
struct FormCase {
    const char* name;
    std::vector<std::string> options;
    bool hasFrom;
    RoutePoint from;
    bool closed;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

class RouteFormTest : public RouteCommandTest, public ::testing::WithParamInterface<FormCase> {};

// Every package of the savegame once, as list prints it; each leg the
// distance between the positions printed (to the rounding of the leg); each
// total the sum of the legs printed so far, the last one the route's total
// in every format.
TEST_P(RouteFormTest, EveryPackageOnceAndLegsThatAddUp)
{
    const FormCase& c = GetParam();
    std::string path = Savegame(ManyRecords());
    std::vector<std::string> options = c.options;
    options.push_back("--format=csv");
    ToolResult r = Route(options, path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<CsvStop> stops = ReadCsvRoute(r.out);

    ToolResult list = RunTool({"list", "--format", "csv", path});
    ASSERT_EQ(list.status, 0);
    std::vector<std::string> expected = Lines(list.out);
    // Drops list's header line, leaving one line per package.
    expected.erase(expected.begin());
    std::vector<std::string> routed;
    for (size_t i = 0; i < stops.size(); i++) {
        if (stops[i].step != "back") {
            // Steps run 1, 2, 3 and so on without gaps; the back row is left out of the numbering.
            EXPECT_EQ(stops[i].step, std::to_string(i + 1));
            routed.push_back(stops[i].position);
        }
    }
    // Sorting both sides makes the order irrelevant while keeping duplicates. Each copied package
    // must therefore appear as many times as list prints it.
    std::sort(expected.begin(), expected.end());
    std::sort(routed.begin(), routed.end());
    EXPECT_EQ(routed, expected);

    ASSERT_EQ(stops.size(), expected.size() + (c.closed ? 1 : 0));
    if (c.closed) {
        const CsvStop& back = stops.back();
        EXPECT_EQ(back.step, "back");
        // A closed route returns to the given start, or to its own first stop when no start was
        // given.
        RoutePoint home = c.hasFrom ? c.from : RoutePoint{(float)stops[0].x, (float)stops[0].y};
        EXPECT_EQ(back.x, home.x);
        EXPECT_EQ(back.y, home.y);
        // The back row has no height, so its printed position ends with the comma of an empty z.
        EXPECT_EQ(back.position.substr(back.position.size() - 1), ",");  // no height
    }
    double sum = 0.0;
    double length = 0.0;
    for (size_t i = 0; i < stops.size(); i++) {
        RoutePoint here = {(float)stops[i].x, (float)stops[i].y};
        // The first leg is 0 without a start, and the distance from the start otherwise.
        double leg = 0.0;
        if (i > 0) {
            leg = RouteDistance(RoutePoint{(float)stops[i - 1].x, (float)stops[i - 1].y}, here);
        } else if (c.hasFrom) {
            leg = RouteDistance(c.from, here);
        }
        // Legs are printed to two decimals, so each may differ from the exact distance by up to
        // 0.005. The 1e-9 absorbs error in the comparison itself.
        EXPECT_NEAR(stops[i].leg, leg, 0.005 + 1e-9) << "stop " << i + 1;
        length += leg;
        sum += stops[i].leg;
        // Each total is the running sum of the printed legs, not of the exact distances.
        EXPECT_NEAR(stops[i].total, sum, 1e-6) << "stop " << i + 1;
    }
    // The rounded legs add up to the route's length within their rounding.
    EXPECT_NEAR(sum, length, 0.005 * stops.size());

    char total[64];
    // Formatted exactly as the text and JSON outputs print the total.
    snprintf(total, sizeof total, "%.2f", stops.back().total);
    options.back() = "--format=text";
    ToolResult text = Route(options, path);
    ASSERT_EQ(text.status, 0);
    EXPECT_EQ(Lines(text.out).back(), std::string("total ") + total);
    // The text output has one line per stop, back row included, plus a title, a header and the
    // total line. The Text case above has 3 + 3 = 6 lines.
    EXPECT_EQ((int)Lines(text.out).size(), 3 + (int)stops.size());
    options.back() = "--format=json";
    ToolResult json = Route(options, path);
    ASSERT_EQ(json.status, 0);
    // The start when one was given and the count of stops, as nearest has them.
    char start[128] = "";
    if (c.hasFrom) {
        // %.9g prints the start as the tool does, with no trailing zeros: -300.5 and 1200.
        snprintf(start, sizeof start, "\"from\": {\"x\": %.9g, \"y\": %.9g}, ", c.from.x, c.from.y);
    }
    std::string head = std::string("{") + start + "\"count\": " + std::to_string(expected.size()) +
                       ", \"total\": " + total + ", \"stops\": [\n";
    // rfind with position 0 matches only at the start, so it tests for a prefix.
    EXPECT_EQ(json.out.rfind(head, 0), 0u) << json.out.substr(0, 80);
    // In a closed route the first "return" must be the key that follows the closing bracket of
    // stops, three characters past it. In an open route the key must be absent.
    EXPECT_EQ(json.out.find("\"return\""),
              c.closed ? json.out.rfind("], \"return\": {") + 3 : std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RouteFormTest,
    ::testing::Values(FormCase{"Open", {}, false, {0, 0}, false},
                      FormCase{
                          "OpenFrom", {"--from", "-300.5,1200"}, true, {-300.5f, 1200.0f}, false},
                      FormCase{"Closed", {"--closed"}, false, {0, 0}, true},
                      FormCase{"ClosedFrom", {"--closed", "--from=0,0"}, true, {0, 0}, true}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// From far off, the first leg is long; a route planned from there is no
// longer than the same route's legs from the best package.
TEST_F(RouteCommandTest, StartingPointMakesTheFirstLeg)
{
    // From (-30,-40) the nearer end is (0,0), 50 away. Two more legs of 50 follow, giving a total
    // of 150.
    std::string path = Savegame(kLine);
    ToolResult r = Route({"--format", "csv", "--from", "-30,-40"}, path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<CsvStop> stops = ReadCsvRoute(r.out);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].position, "0,0,1");
    EXPECT_EQ(stops[0].leg, 50.0);
    EXPECT_EQ(stops[2].total, 150.0);
}

TEST_F(RouteCommandTest, PackagesWithoutAFinitePositionAreLeftOutAndNamed)
{
    // A NaN x and a negative infinite y make two packages that are left out and counted. An
    // infinite height does not exclude its package.
    std::vector<SampleRecord> records = kLine;
    records.push_back({154, NAN, 3.0f, 4.0f});
    records.push_back({154, 7.0f, -INFINITY, 4.0f});
    records.push_back({154, 10.0f, 10.0f, INFINITY});  // height plays no part
    std::string path = Savegame(records);
    ToolResult r = Route({"--format", "csv"}, path);
    // Leaving packages out is still a success; only the reason goes to standard error.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "hm-package-tool: " + path +
                         ": 2 packages left out of the route: x or y is not a finite number\n");
    std::vector<CsvStop> stops = ReadCsvRoute(r.out);
    ASSERT_EQ(stops.size(), 4u);
    int infiniteHeight = 0;
    for (const CsvStop& s : stops) {
        // The comparison's bool adds 1 for each match.
        infiniteHeight += s.position == "10,10,inf";
    }
    EXPECT_EQ(infiniteHeight, 1);
    ToolResult json = Route({"--format", "json"}, path);
    // JSON prints the infinite height as null.
    EXPECT_NE(json.out.find("\"x\": 10, \"y\": 10, \"z\": null"), std::string::npos) << json.out;
}

// A route that cannot be written is a failure with a reason, never a
// silent status.
TEST_F(RouteCommandTest, AFullStandardOutputIsReported)
{
    std::string path = Savegame(kLine);
    for (const char* format : {"text", "csv", "json"}) {
        // Standard output goes to /dev/full, so every write to it fails. Each format must then end
        // with status 1 and the system's reason.
        ToolResult r = RunTool({"route", "--closed", "--format", format, path}, "/dev/full");
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.err,
                  "hm-package-tool: cannot write to standard output: No space left on device\n")
            << format;
    }
}

TEST(RouteHelp, HelpGoesToStdoutWithStatusZero)
{
    ToolResult r = RunTool({"route", "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 checks that the usage line is the start of the output.
    EXPECT_EQ(r.out.rfind("usage: hm-package-tool route [--from X,Y] [--closed] "
                          "[--format text|csv|json]\n",
                          0),
              0u);
    // The help text also explains the leaving out of positions that are not finite.
    EXPECT_NE(r.out.find("not a finite"), std::string::npos);
    // The tool's general help lists route with its full command line.
    r = RunTool({"--help"});
    EXPECT_NE(r.out.find("  route [--from X,Y] [--closed] [--format text|csv|json] SAVEGAME\n"),
              std::string::npos);
}

}  // namespace
