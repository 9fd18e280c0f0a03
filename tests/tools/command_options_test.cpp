// What each command of hm-package-tool reads from its command line: one
// table of command lines and what comes of them, read in-process. A run
// is told as the record's fields in words, a usage error by its exact text.
#include "tools/package_tool/command_options.h"

#include <stdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/command_line_text.h"
#include "guide/height_filter.h"
#include "view/player_view.h"
#include "view/view_geometry.h"

namespace {

// NULL prints as "-", so "map -" in an expected outcome means no map was given.
std::string Text(const char* value)
{
    return value != NULL ? value : "-";
}

// "%.9g" prints the parsed floats without needless digits: 4 as "4", 1.5 as "1.5", -0.75 as
// "-0.75". Integer fields such as count and port pass through double unchanged.
std::string Number(double value)
{
    char text[64];
    snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Any format other than csv or json prints as "text".
std::string Format(OutputFormat format)
{
    return format == kOutputCsv ? "csv" : format == kOutputJson ? "json" : "text";
}

// Each Describe gives its record's fields in a fixed order, so the expected strings follow this
// order, not the order of the arguments.
std::string Describe(const ListCommandLine& line)
{
    return Format(line.format) + " " + Text(line.path);
}

std::string Describe(const DiffCommandLine& line)
{
    return Format(line.format) + " " + Text(line.paths[0]) + " " + Text(line.paths[1]);
}

std::string Describe(const NearestCommandLine& line)
{
    return "from " + Number(line.x) + "," + Number(line.y) + " count " + Number(line.count) + " " +
           Format(line.format) + " " + Text(line.path);
}

// The size, zoom and pan always come first, which is where kRenderDefaults comes from. The
// optional words appear only when set, and filter is left out for kShowAllHeights, so
// "--filter=all" adds nothing. map, font and out always appear, with "-" for none.
std::string Describe(const RenderCommandLine& line)
{
    return Number(line.width) + "x" + Number(line.height) + " zoom " + Number(line.zoom) +
           " pan " + Number(line.panX) + "," + Number(line.panY) +
           (line.showHelp ? " help-box" : "") + (line.player ? " player" : "") +
           (line.hasPin ? " pin " + Number(line.pinX) + "," + Number(line.pinY) : "") +
           (line.info ? " info" : "") + (line.route ? " route" : "") +
           (line.heightFilter != kShowAllHeights
                ? std::string(" filter ") + HeightFilterName(line.heightFilter)
                : "") +
           (line.grid ? " grid" : "") + " map " +
           Text(line.mapFile) + " font " +
           Text(line.fontFile) + " out " + Text(line.outPath) + " " + Text(line.savegamePath);
}

std::string Describe(const ImageCommandLine& line)
{
    // In --which mode only "which" is printed, and the paths are ignored.
    return (line.which ? std::string("which") : "ppm " + Text(line.ppmPath) + " " + Text(line.path));
}

std::string Describe(const MapCommandLine& line)
{
    // A reset record prints only "reset".
    if (line.reset) {
        return "reset";
    }
    const MapImportRequest& r = line.request;
    std::string text;
    // The calibration source picks the first words. References print in the order the parser
    // stored them, as PX,PY=WX,WY.
    switch (r.source) {
    case kCalibrateAsSquare:
        text = "square";
        break;
    case kCalibrateByWorld:
        text = "world " + Number(r.world.left) + "," + Number(r.world.bottom) + "," +
               Number(r.world.right) + "," + Number(r.world.top);
        break;
    case kCalibrateByReferences:
        text = "refs";
        for (const MapReference& ref : r.references) {
            text += " " + Number(ref.pictureX) + "," + Number(ref.pictureY) + "=" +
                    Number(ref.worldX) + "," + Number(ref.worldY);
        }
        break;
    }
    // The side prints as 0 when no --size was given, as the "Square" case shows.
    return text + " side " + Number(r.side) + " out " + Text(line.outPath) + " " +
           Text(line.picturePath);
}

std::string Describe(const RouteCommandLine& line)
{
    return (line.hasFrom ? "from " + Number(line.from.x) + "," + Number(line.from.y) + " "
                         : std::string()) +
           (line.closed ? "closed " : "open ") + Format(line.format) + " " + Text(line.path);
}

std::string Describe(const ServeCommandLine& line)
{
    // The port goes through Number, so 0 and 65535 print as given.
    return "port " + Number(line.port) + (line.lan ? " lan" : "") + " map " + Text(line.mapPath) +
           " " + Text(line.path);
}

// What a parser made of the arguments: "help", "wrong: TEXT" or "run: " and
// the record in words.
template <typename Line>
std::string Outcome(CommandLineResult (*parse)(int, char**, Line*, CommandLineFault*),
                    const std::vector<std::string>& args)
{
    ArgumentVector argv(args);
    // `line` is read only when the result is kCommandLineRun, so the other two outcomes never look
    // at it.
    Line line;
    CommandLineFault fault;
    CommandLineResult read = parse(argv.count(), argv.values(), &line, &fault);
    switch (read) {
    case kCommandLineRun:
        return "run: " + Describe(line);
    case kCommandLineHelp:
        return "help";
    case kCommandLineWrong:
        return "wrong: " + FaultText(fault);
    }
    // "?" is reached only if a parser returns a value outside the three results, and no expected
    // outcome matches it.
    return "?";
}

// An unknown command gives "no such command", which no expected outcome matches, so a misspelt
// command in the table fails its case.
std::string Read(const std::string& command, const std::vector<std::string>& args)
{
    if (command == "list") return Outcome(ParseListCommandLine, args);
    if (command == "diff") return Outcome(ParseDiffCommandLine, args);
    if (command == "nearest") return Outcome(ParseNearestCommandLine, args);
    if (command == "render") return Outcome(ParseRenderCommandLine, args);
    if (command == "image") return Outcome(ParseImageCommandLine, args);
    if (command == "map") return Outcome(ParseMapCommandLine, args);
    if (command == "route") return Outcome(ParseRouteCommandLine, args);
    if (command == "serve") return Outcome(ParseServeCommandLine, args);
    return "no such command";
}

struct OptionCase {
    const char* name;
    const char* command;
    std::vector<std::string> args;
    std::string outcome;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.command << "_" << c.name;
}

class CommandOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandOptionsTest, ReadsTheCommandLine)
{
    const OptionCase& c = GetParam();
    EXPECT_EQ(Read(c.command, c.args), c.outcome);
}

// Names take the form command_case, such as "nearest_CountZero", so they stay unique across the
// tables.
std::string CaseName(const ::testing::TestParamInfo<OptionCase>& info)
{
    return std::string(info.param.command) + "_" + info.param.name;
}

// kBadCount and the constants below are message tails that follow the quoted value. For example,
// "count '0" plus kBadCount reads "count '0' is not a whole number from 1 to 1000000".
const char kBadCount[] = "' is not a whole number from 1 to 1000000";
const char kBadPoint[] = "' is not X,Y with two finite numbers";
// The route and render point messages end with an example. The nearest one in kBadPoint does not.
const char kBadFrom[] = "' is not X,Y with two finite numbers, such as 120.5,-300";
// This is what a render run prints when no size, zoom or pan is given.
const char kRenderDefaults[] = "640x480 zoom 4 pan 0,0";
const char kBadWorld[] = "' is not LEFT,BOTTOM,RIGHT,TOP, such as -2048,-2048,2048,2048";

// In "FormatTookTheSavegame", --format has taken the savegame as its value. The parser then names
// the option and the value it took, instead of reporting that no savegame was given.
INSTANTIATE_TEST_SUITE_P(
    List, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Default", "list", {"a.b"}, "run: text a.b"},
        OptionCase{"Csv", "list", {"--format", "csv", "a.b"}, "run: csv a.b"},
        OptionCase{"JsonAfterEquals", "list", {"a.b", "--format=json"}, "run: json a.b"},
        OptionCase{"Help", "list", {"--help"}, "help"},
        OptionCase{"UnknownOption", "list", {"--colour", "x.b"},
                   "wrong: list: unknown option '--colour'"},
        OptionCase{"UnknownFormat", "list", {"--format", "xml", "x.b"},
                   "wrong: list: unknown format 'xml' (text, csv or json)"},
        OptionCase{"FormatWithoutValue", "list", {"--format"}, "wrong: list: --format needs a value"},
        OptionCase{"FormatTookTheSavegame", "list", {"--format", "a.b"},
                   "wrong: list: --format lacks its format ('a.b' is not one, and no savegame "
                   "is left)"},
        OptionCase{"NoSavegame", "list", {}, "wrong: list: no savegame given"},
        OptionCase{"TwoSavegames", "list", {"a.b", "b.b"},
                   "wrong: list: more than one savegame given"}),
    CaseName);

// In the diff cases, a --format between the two savegames takes the new one as its value, as
// "FormatTookTheNewSavegame" shows.
INSTANTIATE_TEST_SUITE_P(
    Diff, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Default", "diff", {"old.b", "new.b"}, "run: text old.b new.b"},
        OptionCase{"Csv", "diff", {"--format", "csv", "old.b", "new.b"}, "run: csv old.b new.b"},
        OptionCase{"Json", "diff", {"old.b", "--format=json", "new.b"}, "run: json old.b new.b"},
        OptionCase{"Help", "diff", {"old.b", "-h"}, "help"},
        OptionCase{"NoSavegames", "diff", {}, "wrong: diff: no old savegame given"},
        OptionCase{"OneSavegame", "diff", {"old.b"}, "wrong: diff: no new savegame given"},
        OptionCase{"FormatTookTheNewSavegame", "diff", {"old.b", "--format", "new.b"},
                   "wrong: diff: --format lacks its format ('new.b' is not one, and no new "
                   "savegame is left)"},
        OptionCase{"ThreeSavegames", "diff", {"a.b", "b.b", "c.b"},
                   "wrong: diff: more than two savegames given"},
        OptionCase{"UnknownFormat", "diff", {"--format", "xml", "a.b", "b.b"},
                   "wrong: diff: unknown format 'xml' (text, csv or json)"},
        OptionCase{"UnknownOption", "diff", {"--all", "a.b", "b.b"},
                   "wrong: diff: unknown option '--all'"}),
    CaseName);

// The nearest cases show the limits. With no options the search runs from 0,0 for 5 points. A
// count must be plain digits from 1 to 1000000: "+5", "-1" and "2.5" are refused, and 99999999999
// gets the same range message. Help wins over a bad count ("-n 0"). When the value given with "="
// is bad and the savegame is missing, the missing savegame is reported first.
INSTANTIATE_TEST_SUITE_P(
    Nearest, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Default", "nearest", {"a.b"}, "run: from 0,0 count 5 text a.b"},
        OptionCase{"Everything", "nearest", {"--from", "10,10", "-n", "3", "--format", "csv", "a.b"},
                   "run: from 10,10 count 3 csv a.b"},
        OptionCase{"NegativePointAfterEquals", "nearest", {"--from=-6,8", "-n=2", "a.b"},
                   "run: from -6,8 count 2 text a.b"},
        OptionCase{"LargestCount", "nearest", {"-n", "1000000", "a.b"},
                   "run: from 0,0 count 1000000 text a.b"},
        OptionCase{"Help", "nearest", {"--help", "-n", "0"}, "help"},
        OptionCase{"NoSavegame", "nearest", {}, "wrong: nearest: no savegame given"},
        OptionCase{"TwoSavegames", "nearest", {"a.b", "b.b"},
                   "wrong: nearest: more than one savegame given"},
        OptionCase{"UnknownFormat", "nearest", {"--format", "xml", "a.b"},
                   "wrong: nearest: unknown format 'xml' (text, csv or json)"},
        OptionCase{"UnknownOption", "nearest", {"-k", "3", "a.b"},
                   "wrong: nearest: unknown option '-k'"},
        OptionCase{"CountMissing", "nearest", {"a.b", "-n"}, "wrong: nearest: -n needs a value"},
        // An option that took the savegame for its value is the one at fault.
        OptionCase{"CountTookTheSavegame", "nearest", {"-n", "demo.b"},
                   "wrong: nearest: -n lacks its number ('demo.b' is not one, and no savegame "
                   "is left)"},
        OptionCase{"PointTookTheSavegame", "nearest", {"-n", "3", "--from", "demo.b"},
                   "wrong: nearest: --from lacks its point X,Y ('demo.b' is not one, and no "
                   "savegame is left)"},
        OptionCase{"FormatTookTheSavegame", "nearest", {"--format", "demo.b"},
                   "wrong: nearest: --format lacks its format ('demo.b' is not one, and no "
                   "savegame is left)"},
        // A value of its own kind, or one given with "=", took nothing.
        OptionCase{"CountAndNoSavegame", "nearest", {"-n", "3"},
                   "wrong: nearest: no savegame given"},
        OptionCase{"WrongCountAfterEqualsAndNoSavegame", "nearest", {"-n=demo.b"},
                   "wrong: nearest: no savegame given"},
        OptionCase{"CountZero", "nearest", {"-n", "0", "a.b"},
                   "wrong: nearest: count '0" + std::string(kBadCount)},
        OptionCase{"CountTooLarge", "nearest", {"-n", "1000001", "a.b"},
                   "wrong: nearest: count '1000001" + std::string(kBadCount)},
        OptionCase{"CountFarTooLarge", "nearest", {"-n", "99999999999", "a.b"},
                   "wrong: nearest: count '99999999999" + std::string(kBadCount)},
        OptionCase{"CountNegative", "nearest", {"-n", "-1", "a.b"},
                   "wrong: nearest: count '-1" + std::string(kBadCount)},
        OptionCase{"CountSigned", "nearest", {"-n", "+5", "a.b"},
                   "wrong: nearest: count '+5" + std::string(kBadCount)},
        OptionCase{"CountFraction", "nearest", {"-n", "2.5", "a.b"},
                   "wrong: nearest: count '2.5" + std::string(kBadCount)},
        OptionCase{"CountWord", "nearest", {"-n=five", "a.b"},
                   "wrong: nearest: count 'five" + std::string(kBadCount)},
        OptionCase{"PointOneNumber", "nearest", {"--from", "3", "a.b"},
                   "wrong: nearest: point '3" + std::string(kBadPoint)},
        OptionCase{"PointThreeNumbers", "nearest", {"--from", "1,2,3", "a.b"},
                   "wrong: nearest: point '1,2,3" + std::string(kBadPoint)},
        OptionCase{"PointSecondMissing", "nearest", {"--from", "1,", "a.b"},
                   "wrong: nearest: point '1," + std::string(kBadPoint)},
        OptionCase{"PointWords", "nearest", {"--from", "here,there", "a.b"},
                   "wrong: nearest: point 'here,there" + std::string(kBadPoint)},
        OptionCase{"PointInfinite", "nearest", {"--from", "inf,0", "a.b"},
                   "wrong: nearest: point 'inf,0" + std::string(kBadPoint)},
        OptionCase{"PointNan", "nearest", {"--from", "0,nan", "a.b"},
                   "wrong: nearest: point '0,nan" + std::string(kBadPoint)},
        OptionCase{"PointOverflows", "nearest", {"--from", "1e39,0", "a.b"},
                   "wrong: nearest: point '1e39,0" + std::string(kBadPoint)}),
    CaseName);

// The render cases show the limits. Sizes run from 320x240 to 7680x4320 inclusive, and a side with
// too many digits, a sign or a third part is a malformed size, not an out-of-range one. Zoom runs
// from 1 to 4 with no trailing text, and each pan from -0.75 to 0.75. --out is required. Since any
// word is a valid output name, "--out a.b" leaves only the missing savegame to report. Classic
// mode prints no word.
INSTANTIATE_TEST_SUITE_P(
    Render, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Defaults", "render", {"--out", "o.png", "a.b"},
                   "run: " + std::string(kRenderDefaults) + " map - font - out o.png a.b"},
        OptionCase{"Everything", "render",
                   {"--size", "1280x720", "--zoom=1.5", "--pan", "-0.75,0.25", "--help-box",
                    "--map", "m.bmp", "--font=f.bmp", "--out", "o.png", "a.b"},
                   "run: 1280x720 zoom 1.5 pan -0.75,0.25 help-box map m.bmp font f.bmp out "
                   "o.png a.b"},
        OptionCase{"SmallestAndLargest", "render", {"--size", "320x240", "--zoom", "1", "--out", "o", "a.b"},
                   "run: 320x240 zoom 1 pan 0,0 map - font - out o a.b"},
        OptionCase{"Largest", "render", {"--size", "7680x4320", "--zoom", "4", "--out", "o", "a.b"},
                   "run: 7680x4320 zoom 4 pan 0,0 map - font - out o a.b"},
        OptionCase{"Help", "render", {"--help"}, "help"},
        OptionCase{"TooWide", "render", {"--size", "7681x480", "--out", "o", "a.b"},
                   "wrong: render: size 7681x480 is outside 320x240 to 7680x4320"},
        OptionCase{"TooTall", "render", {"--size", "640x4321", "--out", "o", "a.b"},
                   "wrong: render: size 640x4321 is outside 320x240 to 7680x4320"},
        OptionCase{"TooNarrow", "render", {"--size", "319x240", "--out", "o", "a.b"},
                   "wrong: render: size 319x240 is outside 320x240 to 7680x4320"},
        OptionCase{"TooLow", "render", {"--size=320x239", "--out", "o", "a.b"},
                   "wrong: render: size 320x239 is outside 320x240 to 7680x4320"},
        OptionCase{"Huge", "render", {"--size", "99999999x480", "--out", "o", "a.b"},
                   "wrong: render: size '99999999x480' is not WIDTHxHEIGHT, such as 1280x720"},
        OptionCase{"NoHeight", "render", {"--size", "640x", "--out", "o", "a.b"},
                   "wrong: render: size '640x' is not WIDTHxHEIGHT, such as 1280x720"},
        OptionCase{"ThreeSides", "render", {"--size", "640x480x2", "--out", "o", "a.b"},
                   "wrong: render: size '640x480x2' is not WIDTHxHEIGHT, such as 1280x720"},
        OptionCase{"NegativeSide", "render", {"--size", "-640x480", "--out", "o", "a.b"},
                   "wrong: render: size '-640x480' is not WIDTHxHEIGHT, such as 1280x720"},
        OptionCase{"ZoomTooClose", "render", {"--zoom", "0.99", "--out", "o", "a.b"},
                   "wrong: render: zoom '0.99' is not a number from 1 to 4"},
        OptionCase{"ZoomTooFar", "render", {"--zoom", "4.01", "--out", "o", "a.b"},
                   "wrong: render: zoom '4.01' is not a number from 1 to 4"},
        OptionCase{"ZoomNotANumber", "render", {"--zoom", "nan", "--out", "o", "a.b"},
                   "wrong: render: zoom 'nan' is not a number from 1 to 4"},
        OptionCase{"ZoomWithTail", "render", {"--zoom", "2x", "--out", "o", "a.b"},
                   "wrong: render: zoom '2x' is not a number from 1 to 4"},
        OptionCase{"PanTooFar", "render", {"--pan", "0.76,0", "--out", "o", "a.b"},
                   "wrong: render: pan '0.76,0' is not X,Y with each from -0.75 to 0.75"},
        OptionCase{"PanDownTooFar", "render", {"--pan", "0,-0.8", "--out", "o", "a.b"},
                   "wrong: render: pan '0,-0.8' is not X,Y with each from -0.75 to 0.75"},
        OptionCase{"PanOneValue", "render", {"--pan", "0.1", "--out", "o", "a.b"},
                   "wrong: render: pan '0.1' is not X,Y with each from -0.75 to 0.75"},
        OptionCase{"PanThreeValues", "render", {"--pan", "0.1,0.2,0.3", "--out", "o", "a.b"},
                   "wrong: render: pan '0.1,0.2,0.3' is not X,Y with each from -0.75 to 0.75"},
        OptionCase{"HelpBoxWithValue", "render", {"--help-box=yes", "--out", "o", "a.b"},
                   "wrong: render: --help-box takes no value"},
        OptionCase{"NoOut", "render", {"a.b"}, "wrong: render: no --out FILE.png given"},
        OptionCase{"NoSavegame", "render", {"--out", "o"}, "wrong: render: no savegame given"},
        OptionCase{"ZoomTookTheSavegame", "render", {"--out", "o", "--zoom", "a.b"},
                   "wrong: render: --zoom lacks its number ('a.b' is not one, and no savegame "
                   "is left)"},
        OptionCase{"OutTookTheSavegame", "render", {"--out", "a.b"},
                   "wrong: render: no savegame given"},
        OptionCase{"Layers", "render",
                   {"--pin=-120.5,300", "--info", "--route", "--out", "o.png", "a.b"},
                   "run: " + std::string(kRenderDefaults) +
                       " pin -120.5,300 info route map - font - out o.png a.b"},
        OptionCase{"ClassicMode", "render", {"--mode", "classic", "--out", "o.png", "a.b"},
                   "run: " + std::string(kRenderDefaults) + " map - font - out o.png a.b"},
        OptionCase{"CentreInWorldUnits", "render", {"--centre", "1024,-512", "--out", "o", "a.b"},
                   "run: 640x480 zoom 4 pan -0.5,0.25 map - font - out o a.b"},
        OptionCase{"PlayerViewWithinItsLimits", "render",
                   {"--mode", "player", "--zoom", "1.5", "--pan", "0.25,-0.125", "--out", "o", "a.b"},
                   "run: 640x480 zoom 1.5 pan 0.25,-0.125 player map - font - out o a.b"},
        OptionCase{"FilterAndGrid", "render", {"--filter", "middle", "--grid", "--out", "o", "a.b"},
                   "run: " + std::string(kRenderDefaults) + " filter middle grid map - font - out o a.b"},
        OptionCase{"FilterAll", "render", {"--filter=all", "--out", "o", "a.b"},
                   "run: " + std::string(kRenderDefaults) + " map - font - out o a.b"},
        OptionCase{"UnknownFilter", "render", {"--filter", "tall", "--out", "o", "a.b"},
                   "wrong: render: unknown filter 'tall' (all, low, middle or high)"},
        OptionCase{"FilterTookTheSavegame", "render", {"--out", "o", "--filter", "a.b"},
                   "wrong: render: --filter lacks its heights ('a.b' is not one, and no "
                   "savegame is left)"},
        OptionCase{"UnknownMode", "render", {"--mode", "gamer", "--out", "o", "a.b"},
                   "wrong: render: unknown mode 'gamer' (classic or player)"},
        OptionCase{"PinOneNumber", "render", {"--pin", "5", "--out", "o", "a.b"},
                   "wrong: render: pin '5' is not X,Y with two finite numbers, such as "
                   "120.5,-300"},
        OptionCase{"CentreNotAPoint", "render", {"--centre", "0;0", "--out", "o", "a.b"},
                   "wrong: render: centre '0;0' is not X,Y with two finite numbers, such as "
                   "120.5,-300"},
        OptionCase{"WidthZero", "render", {"--width", "0", "--out", "o", "a.b"},
                   "wrong: render: width '0' is not a number of world units above 0"},
        OptionCase{"WidthAndZoom", "render", {"--width", "3000", "--zoom", "2", "--out", "o", "a.b"},
                   "wrong: render: --width and --zoom cannot be given together"},
        OptionCase{"CentreAndPan", "render", {"--centre", "0,0", "--pan", "0,0", "--out", "o", "a.b"},
                   "wrong: render: --centre and --pan cannot be given together"},
        OptionCase{"ClassicWidthTooNarrow", "render", {"--width", "1000", "--out", "o", "a.b"},
                   "wrong: render: width '1000' is outside what the classic view shows at "
                   "640x480: from 1464 to 5853"},
        OptionCase{"ClassicCentreTooFar", "render", {"--centre", "1600,0", "--out", "o", "a.b"},
                   "wrong: render: centre '1600,0' is outside what the classic view can "
                   "centre: each from -1536 to 1536"},
        OptionCase{"TwoSavegames", "render", {"--out", "o", "a.b", "a.b"},
                   "wrong: render: more than one savegame given"}),
    CaseName);

// --which stands alone: it takes no picture and no other option. With no --ppm the output path is
// "-".
INSTANTIATE_TEST_SUITE_P(
    Image, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Picture", "image", {"p.bmp"}, "run: ppm - p.bmp"},
        OptionCase{"Ppm", "image", {"--ppm", "out.ppm", "p.bmp"}, "run: ppm out.ppm p.bmp"},
        OptionCase{"Which", "image", {"--which"}, "run: which"},
        OptionCase{"Help", "image", {"--help"}, "help"},
        OptionCase{"NoPicture", "image", {}, "wrong: image: no picture given"},
        OptionCase{"PpmWithoutValue", "image", {"--ppm"}, "wrong: image: --ppm needs a value"},
        OptionCase{"UnknownOption", "image", {"--bogus", "a.bmp"},
                   "wrong: image: unknown option '--bogus'"},
        OptionCase{"TwoPictures", "image", {"a.bmp", "b.bmp"},
                   "wrong: image: more than one picture given"},
        OptionCase{"WhichWithAPicture", "image", {"--which", "x.bmp"},
                   "wrong: image: --which takes no picture"},
        OptionCase{"WhichWithPpm", "image", {"--which", "--ppm", "o.ppm"},
                   "wrong: image: --which takes no other option"},
        // After "--", --which is a picture's name.
        OptionCase{"WhichAsAName", "image", {"--", "--which"}, "run: ppm - --which"}),
    CaseName);

// In the map cases, --world needs LEFT less than RIGHT and BOTTOM less than TOP. --ref must be
// given exactly twice. The two points must be at least a pixel apart in picture y and differ in
// world x. Because picture y grows down and world y up, a point lower in the picture must have a
// smaller world y: 0.5→919 with 459.5→-917 passes, while 0→0 with 50→100 is refused. --size is
// only 2048 or 4096, and --reset stands alone.
INSTANTIATE_TEST_SUITE_P(
    Map, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Square", "map", {"p.png"}, "run: square side 0 out - p.png"},
        OptionCase{"WorldSizeOut", "map", {"--world=-1750,-1150,1750,1150", "--size", "4096", "--out", "m.bmp", "p.png"},
                   "run: world -1750,-1150,1750,1150 side 4096 out m.bmp p.png"},
        OptionCase{"Refs", "map", {"--ref", "0.5,0.5=-1399,919", "--ref=699.5,459.5=1397,-917", "p.png"},
                   "run: refs 0.5,0.5=-1399,919 699.5,459.5=1397,-917 side 0 out - p.png"},
        OptionCase{"SmallSize", "map", {"--size", "2048", "p.png"}, "run: square side 2048 out - p.png"},
        OptionCase{"Reset", "map", {"--reset"}, "run: reset"},
        OptionCase{"Help", "map", {"--help"}, "help"},
        OptionCase{"NoPicture", "map", {}, "wrong: map: no picture given"},
        OptionCase{"TwoPictures", "map", {"p.png", "p.png"}, "wrong: map: more than one picture given"},
        OptionCase{"WorldAndRef", "map",
                   {"--world", "0,0,1,1", "--ref", "0,0=0,0", "--ref", "9,9=9,-9", "p.png"},
                   "wrong: map: --world and --ref cannot be given together"},
        OptionCase{"WorldThreeNumbers", "map", {"--world", "1,2,3", "p.png"},
                   "wrong: map: --world '1,2,3" + std::string(kBadWorld)},
        OptionCase{"WorldNotANumber", "map", {"--world", "a,b,c,d", "p.png"},
                   "wrong: map: --world 'a,b,c,d" + std::string(kBadWorld)},
        OptionCase{"WorldInfinite", "map", {"--world", "-inf,0,1,1", "p.png"},
                   "wrong: map: --world '-inf,0,1,1" + std::string(kBadWorld)},
        OptionCase{"WorldEmpty", "map", {"--world", "100,0,-100,50", "p.png"},
                   "wrong: map: the world rectangle is empty: LEFT must be less than RIGHT, and "
                   "BOTTOM less than TOP"},
        OptionCase{"OneRef", "map", {"--ref", "0,0=-2048,2048", "p.png"},
                   "wrong: map: --ref needs two points: --ref PX,PY=WX,WY --ref PX,PY=WX,WY"},
        OptionCase{"ThreeRefs", "map",
                   {"--ref", "0,0=0,0", "--ref", "9,9=9,-9", "--ref", "5,5=5,5", "p.png"},
                   "wrong: map: more than two --ref points given"},
        OptionCase{"RefWithoutWorld", "map", {"--ref", "0,0", "--ref", "9,9=9,-9", "p.png"},
                   "wrong: map: --ref '0,0' is not PX,PY=WX,WY, such as 120.5,80=-2048,2048"},
        OptionCase{"RefsSamePictureY", "map",
                   {"--ref", "0,10=0,0", "--ref", "50,10.5=100,-100", "p.png"},
                   "wrong: map: the two --ref points are less than a pixel apart in y, too close "
                   "to fix a scale; take two points far apart in both x and y"},
        OptionCase{"RefsSameWorldX", "map", {"--ref", "0,0=5,0", "--ref", "50,50=5,-100", "p.png"},
                   "wrong: map: the two --ref points show the same world x, which fixes no "
                   "scale; take two points far apart in both x and y"},
        OptionCase{"RefsUpsideDown", "map", {"--ref", "0,0=0,0", "--ref", "50,50=100,100", "p.png"},
                   "wrong: map: the two --ref points put the picture's top at the world's "
                   "bottom, but the picture's y grows down and the world's up; check the "
                   "points' y values"},
        OptionCase{"Size", "map", {"--size", "3000", "p.png"},
                   "wrong: map: size '3000' is not 2048 or 4096"},
        OptionCase{"ResetWithPicture", "map", {"--reset", "p.png"},
                   "wrong: map: --reset takes no picture"},
        OptionCase{"ResetWithOption", "map", {"--reset", "--size", "2048"},
                   "wrong: map: --reset takes no other option"},
        OptionCase{"UnknownOption", "map", {"--scale", "2", "p.png"},
                   "wrong: map: unknown option '--scale'"}),
    CaseName);

// With no options a route is open, in text, with no start point. A start point is read with the
// same X,Y rules and message tail as render's --pin and --centre.
INSTANTIATE_TEST_SUITE_P(
    Route, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Default", "route", {"a.b"}, "run: open text a.b"},
        OptionCase{"FromClosedCsv", "route", {"--format=csv", "--closed", "--from=60,0", "a.b"},
                   "run: from 60,0 closed csv a.b"},
        OptionCase{"NegativeFrom", "route", {"--from", "-300.5,1200", "--format", "json", "a.b"},
                   "run: from -300.5,1200 open json a.b"},
        OptionCase{"Help", "route", {"a.b", "--help"}, "help"},
        OptionCase{"NoSavegame", "route", {}, "wrong: route: no savegame given"},
        OptionCase{"TwoSavegames", "route", {"a.b", "a.b"},
                   "wrong: route: more than one savegame given"},
        OptionCase{"UnknownFormat", "route", {"--format", "xml", "a.b"},
                   "wrong: route: unknown format 'xml' (text, csv or json)"},
        OptionCase{"UnknownOption", "route", {"--open", "a.b"},
                   "wrong: route: unknown option '--open'"},
        OptionCase{"ClosedWithAValue", "route", {"--closed=yes", "a.b"},
                   "wrong: route: --closed takes no value"},
        OptionCase{"FromWithoutValue", "route", {"a.b", "--from"},
                   "wrong: route: --from needs a value"},
        OptionCase{"FromTookTheSavegame", "route", {"--closed", "--from", "a.b"},
                   "wrong: route: --from lacks its point X,Y ('a.b' is not one, and no "
                   "savegame is left)"},
        OptionCase{"FromOneNumber", "route", {"--from", "12", "a.b"},
                   "wrong: route: --from '12" + std::string(kBadFrom)},
        OptionCase{"FromNoSecond", "route", {"--from", "12,", "a.b"},
                   "wrong: route: --from '12," + std::string(kBadFrom)},
        OptionCase{"FromThreeNumbers", "route", {"--from", "1,2,3", "a.b"},
                   "wrong: route: --from '1,2,3" + std::string(kBadFrom)},
        OptionCase{"FromWords", "route", {"--from", "x,y", "a.b"},
                   "wrong: route: --from 'x,y" + std::string(kBadFrom)},
        OptionCase{"FromNotANumber", "route", {"--from", "nan,0", "a.b"},
                   "wrong: route: --from 'nan,0" + std::string(kBadFrom)},
        OptionCase{"FromTooLargeForAFloat", "route", {"--from", "0,1e39", "a.b"},
                   "wrong: route: --from '0,1e39" + std::string(kBadFrom)}),
    CaseName);

// This is the message tail for a port outside 0 to 65535, or one with extra leading digits.
const char kBadPort[] = "' is not a whole number from 0 to 65535";

// The default port is 8480. Port 0 is accepted. "008480" is refused even though its value is in
// range, and an empty value after "=" counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Serve, CommandOptionsTest,
    ::testing::Values(
        OptionCase{"Default", "serve", {"a.b"}, "run: port 8480 map - a.b"},
        OptionCase{"AnyPortOnTheLanWithAMap", "serve", {"--port=0", "--lan", "--map", "m.bmp", "a.b"},
                   "run: port 0 lan map m.bmp a.b"},
        OptionCase{"HighestPort", "serve", {"--port", "65535", "a.b"}, "run: port 65535 map - a.b"},
        OptionCase{"Help", "serve", {"--help"}, "help"},
        OptionCase{"NoSavegame", "serve", {"--lan"}, "wrong: serve: no savegame given"},
        OptionCase{"TwoSavegames", "serve", {"a.b", "c.b"},
                   "wrong: serve: more than one savegame given"},
        OptionCase{"UnknownOption", "serve", {"--host", "x", "a.b"},
                   "wrong: serve: unknown option '--host'"},
        OptionCase{"LanWithAValue", "serve", {"--lan=1", "a.b"}, "wrong: serve: --lan takes no value"},
        OptionCase{"PortWithoutValue", "serve", {"a.b", "--port"},
                   "wrong: serve: --port needs a value"},
        OptionCase{"PortTooHigh", "serve", {"--port", "65536", "a.b"},
                   "wrong: serve: port '65536" + std::string(kBadPort)},
        OptionCase{"PortTooLong", "serve", {"--port", "008480", "a.b"},
                   "wrong: serve: port '008480" + std::string(kBadPort)},
        OptionCase{"PortNegative", "serve", {"--port", "-1", "a.b"},
                   "wrong: serve: port '-1" + std::string(kBadPort)},
        OptionCase{"PortEmpty", "serve", {"--port=", "a.b"}, "wrong: serve: --port needs a value"}),
    CaseName);

// A view given in world units: the map's area shows the width asked for
// about the centre asked for, in either mode's geometry.
struct WorldViewCase {
    // These are the world point expected at the middle of the map area and the world width
    // expected to span it.
    const char* name;
    std::vector<std::string> args;
    double centreX;
    double centreY;
    double width;
};

void PrintTo(const WorldViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderWorldViewTest : public ::testing::TestWithParam<WorldViewCase> {};

TEST_P(RenderWorldViewTest, ShowsTheWidthAboutTheCentre)
{
    const WorldViewCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // The shared --out and savegame are appended, so each case lists only the view options.
    args.insert(args.end(), {"--out", "o.png", "a.b"});
    ArgumentVector argv(args);
    RenderCommandLine line;
    CommandLineFault fault;
    ASSERT_EQ(ParseRenderCommandLine(argv.count(), argv.values(), &line, &fault), kCommandLineRun)
        << FaultText(fault);
    // The parsed image size, zoom and pan build the same geometry the chosen mode draws with, so
    // the check covers the parser's conversion from world units.
    ViewGeometry view =
        line.player ? PlayerViewGeometry(line.width, line.height, line.zoom, line.panX, line.panY)
                    : WindowViewGeometry(line.width, line.height, line.zoom, line.panX, line.panY);
    double left, right, top, bottom;
    // The points half a width either side of the centre, at the centre's y, are mapped to client
    // coordinates. The casts match the float world coordinates WorldToClient takes.
    WorldToClient(&view, (float)(c.centreX - c.width / 2), (float)c.centreY, &left, &top);
    WorldToClient(&view, (float)(c.centreX + c.width / 2), (float)c.centreY, &right, &bottom);
    // These points must land on the viewport's left and right edges, at its vertical middle,
    // within a hundredth of a pixel.
    EXPECT_NEAR(left, view.viewportX, 0.01);
    EXPECT_NEAR(right, view.viewportX + view.viewportWidth, 0.01);
    EXPECT_NEAR(top, view.viewportY + view.viewportHeight / 2.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderWorldViewTest,
    ::testing::Values(
        WorldViewCase{"ClassicCentred", {"--width", "3000"}, 0, 0, 3000},
        WorldViewCase{"ClassicAnywhere", {"--size", "1280x720", "--centre", "-700.5,1200", "--width", "2500"},
                      -700.5, 1200, 2500},
        WorldViewCase{"PlayerClose", {"--mode", "player", "--centre", "900,-1500", "--width", "1200"},
                      900, -1500, 1200},
        WorldViewCase{"PlayerWide", {"--mode", "player", "--size", "1920x1080", "--centre", "0,-100",
                       "--width", "3500"}, 0, -100, 3500}),
    [](const ::testing::TestParamInfo<WorldViewCase>& info) { return info.param.name; });

// The player's mode shows the whole map unless told otherwise, and keeps
// what it is asked for within the limits it keeps in the viewer.
TEST(RenderPlayerViewTest, StartsFromTheWholeMapAndKeepsItsLimits)
{
    RenderCommandLine whole;
    CommandLineFault fault;
    ArgumentVector plain({"--mode", "player", "--size", "1280x720", "--out", "o", "a.b"});
    ASSERT_EQ(ParseRenderCommandLine(plain.count(), plain.values(), &whole, &fault), kCommandLineRun);
    // Without --width or --centre, the player zoom is the farthest one for this size and the pan
    // is 0,0.
    ViewGeometry view = PlayerViewGeometry(1280, 720, whole.zoom, whole.panX, whole.panY);
    EXPECT_EQ(whole.zoom, PlayerFarZoom(&view));
    EXPECT_EQ(whole.panX, 0.0f);
    EXPECT_EQ(whole.panY, 0.0f);

    // Wider than the whole map, and beyond its corner: no further than the
    // viewer goes.
    ArgumentVector far({"--mode", "player", "--size", "1280x720", "--width", "100000", "--centre",
                        "5000,5000", "--out", "o", "a.b"});
    RenderCommandLine line;
    ASSERT_EQ(ParseRenderCommandLine(far.count(), far.values(), &line, &fault), kCommandLineRun);
    // A width far beyond the whole map still gets the farthest zoom and no farther.
    EXPECT_EQ(line.zoom, whole.zoom);
    view = PlayerViewGeometry(1280, 720, line.zoom, line.panX, line.panY);
    // ClampPlayerView runs on a copy. If the parsed pan already lies within the limits, clamping
    // leaves it unchanged and the two pans are equal.
    ViewGeometry clamped = view;
    ClampPlayerView(&clamped);
    EXPECT_EQ(line.panX, clamped.panX);
    EXPECT_EQ(line.panY, clamped.panY);
    double x, y;
    // The world point 2048,2048 must map inside the right edge and at or below the top, so the
    // view has not moved past that corner.
    WorldToClient(&view, 2048.0f, 2048.0f, &x, &y);
    EXPECT_LE(x, view.viewportWidth);
    EXPECT_GE(y, 0.0);
}

}  // namespace
