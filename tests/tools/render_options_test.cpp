// hm-package-tool render's failures and its picture read back, all with no
// display at all.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_in_process.h"
#include "tests/support/tool_runner.h"
#include "tests/tools/png_picture.h"
#include "savegame/package_list.h"
#include "tools/bmp_writer/bmp_writer.h"
#include "view/view_geometry.h"

namespace {

const char kDemo[] = HM_SAMPLES_DIR "/demo.b";

class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = getenv("DISPLAY");
        if (display != NULL) {
            saved_ = display;
            hadDisplay_ = true;
            unsetenv("DISPLAY");
        }
    }

    void TearDown() override
    {
        if (hadDisplay_) {
            setenv("DISPLAY", saved_.c_str(), 1);
        }
    }

    TempDir dir_;

private:
    std::string saved_;
    bool hadDisplay_ = false;
};

struct RenderFailure {
    const char* name;
    std::vector<std::string> args;  // OUT stands for the picture's path
    int status;
    const char* errorText;
};

void PrintTo(const RenderFailure& f, std::ostream* os)
{
    *os << f.name;
}

class RenderFailureTest : public WithoutDisplay,
                          public ::testing::WithParamInterface<RenderFailure> {};

TEST_P(RenderFailureTest, SaysWhyAndWritesNothing)
{
    const RenderFailure& f = GetParam();
    std::string out = dir_.File("frame.png");
    std::vector<std::string> args = {"render"};
    for (const std::string& a : f.args) {
        args.push_back(a == "OUT" ? out : a);
    }
    ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, f.status);
    EXPECT_NE(r.err.find(f.errorText), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    struct stat info;
    EXPECT_NE(stat(out.c_str(), &info), 0) << "a picture was written";
}

// Its command line is told in command_options_test, savegames it cannot
// read in package_tool_test.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RenderFailureTest,
    ::testing::Values(
        RenderFailure{"MissingMap", {"--map", "/nonexistent/map.bmp", "--out", "OUT", kDemo}, 1,
                      "hm-package-tool: /nonexistent/map.bmp: Failed to open DIB file /nonexistent/map.bmp.\n"},
        RenderFailure{"MissingFont", {"--font", "/nonexistent/f.bmp", "--out", "OUT", kDemo}, 1,
                      "not both usable pictures; nothing was written"}),
    [](const ::testing::TestParamInfo<RenderFailure>& info) { return info.param.name; });

// The output must never be one of render's own inputs, however it is
// named: the savegame, the map or the font picture stay as they were.
TEST_F(WithoutDisplay, RefusesToWriteOverItsOwnInputs)
{
    std::string savegame = dir_.File("v.b");
    ASSERT_EQ(ReadWholeFile(kDemo).empty(), false);
    std::string demoBytes = ReadWholeFile(kDemo);
    FILE* f = fopen(savegame.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(demoBytes.data(), 1, demoBytes.size(), f);
    fclose(f);
    std::string map = dir_.File("map.bmp");
    std::string mapBytes = ReadWholeFile(HM_OUTPUT_DIR "/HMmap.bmp");
    f = fopen(map.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(mapBytes.data(), 1, mapBytes.size(), f);
    fclose(f);
    std::string link = dir_.File("also-v.b");
    ASSERT_EQ(symlink(savegame.c_str(), link.c_str()), 0);

    struct Case {
        std::vector<std::string> args;
        const char* what;
    } cases[] = {
        {{"render", "--out", savegame, savegame}, "the savegame"},
        {{"render", "--out", link, savegame}, "the savegame"},
        {{"render", "--map", map, "--out", map, savegame}, "the map picture"},
        {{"render", "--font", map, "--out", map, savegame}, "the font picture"},
        // The viewer's own map, found in the working directory (the build's).
        {{"render", "--out", "HMmap.bmp", savegame}, "the map picture"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 1) << c.args[2];
        EXPECT_NE(r.err.find(std::string("this is ") + c.what + " read by render; nothing was written"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(ReadWholeFile(savegame), demoBytes);
    EXPECT_EQ(ReadWholeFile(map), mapBytes);
    EXPECT_EQ(ReadWholeFile(HM_OUTPUT_DIR "/HMmap.bmp"), mapBytes);
}

// A device or a disk that fills: status 1, the reason, and no file, not
// even a part of one.
TEST_F(WithoutDisplay, AFailedWriteIsReportedAndLeavesNoFile)
{
    ToolResult full = RunTool({"render", "--out", "/dev/full", kDemo});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "hm-package-tool: /dev/full: not a regular file; nothing was written\n");

    // The size limit is the process's: the program itself runs under it.
    std::string out = dir_.File("frame.png");
    std::string command = "ulimit -f 4; exec '" HM_PACKAGE_TOOL "' render --out '" + out +
                          "' '" + kDemo + "'";
    ToolResult limited = RunProgram("/bin/sh", {"-c", command});
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, "hm-package-tool: " + out + ": the disk is full; nothing was written\n");
    struct stat info;
    EXPECT_NE(stat(out.c_str(), &info), 0) << "a cut-off picture was left";
    std::string listing = RunProgram("/bin/ls", {"-A", dir_.path()}).out;
    EXPECT_EQ(listing, "") << "a temporary file was left";
}

TEST_F(WithoutDisplay, CannotWriteIntoAMissingFolder)
{
    ToolResult r = RunTool({"render", "--out", "/nonexistent/x.png", kDemo});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "hm-package-tool: /nonexistent/x.png: its folder does not exist; nothing was "
              "written\n");
}

// The picture is the second frame: the side panel's background over the
// clear colour reads about (0.08, 0.08, 0.12), where the first frame would
// have drawn it opaque at 0.2.
TEST_F(WithoutDisplay, DrawsTheSecondFrameAtTheStartSize)
{
    std::string out = dir_.File("frame.png");
    ToolResult r = RunTool({"render", "--out", out, kDemo});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = ReadPng(out);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    const unsigned char* panel = &p.rgb[((size_t)240 * 640 + 620) * 3];
    EXPECT_NEAR(panel[0], 0.08 * 255, 2);
    EXPECT_NEAR(panel[1], 0.08 * 255, 2);
    EXPECT_NEAR(panel[2], 0.12 * 255, 2);
    int reds = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        reds += p.rgb[i] > 200 && p.rgb[i + 1] < 40 && p.rgb[i + 2] < 40 ? 1 : 0;
    }
    EXPECT_GT(reds, 72 * 4);  // the demo savegame's 72 markers
}

TEST_F(WithoutDisplay, DrawsTheLargestSize)
{
    std::string out = dir_.File("large.png");
    ToolResult r = RunTool({"render", "--size", "7680x4320", "--out", out, kDemo});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = ReadPng(out);
    EXPECT_EQ(p.width, 7680);
    EXPECT_EQ(p.height, 4320);
}

// What render draws beyond the classic start, read back at the pixels where
// it must stand.
class RenderLayersTest : public WithoutDisplay {
protected:
    // The picture render draws with these options; empty when it failed.
    Picture Draw(std::vector<std::string> options)
    {
        std::string out = dir_.File("frame" + std::to_string(frames_++) + ".png");
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--out", out, kDemo});
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0 ? ReadPng(out) : Picture();
    }

private:
    int frames_ = 0;
};

bool IsPinColour(const unsigned char* c)
{
    return c[0] < 60 && c[1] > 180 && c[2] > 220;
}

// The route's first leg, the one to walk now: wide and pale.
bool IsFirstLegColour(const unsigned char* c)
{
    return c[0] > 230 && c[1] > 140 && c[1] < 215 && c[2] > 230;
}

bool IsRed(const unsigned char* c)
{
    return c[0] > 200 && c[1] < 40 && c[2] < 40;
}

bool Same(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A view given in world units puts the pin where the world point lies: at
// the middle of the map's area for its centre, and a fifth of the area's
// width to the left for a point a fifth of the width shown to the west.
struct PinCase {
    const char* name;
    std::vector<std::string> options;
    const char* pin;
    int x;  // where the pin must be drawn
    int y;
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderPinTest : public RenderLayersTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(RenderPinTest, DrawsThePinAtItsWorldPlace)
{
    const PinCase& c = GetParam();
    std::vector<std::string> options = c.options;
    Picture without = Draw(options);
    options.insert(options.end(), {"--pin", c.pin});
    Picture with = Draw(options);
    ASSERT_EQ(with.width, 640);
    ASSERT_EQ(without.width, 640);
    EXPECT_TRUE(IsPinColour(with.At(c.x, c.y)));
    EXPECT_FALSE(IsPinColour(without.At(c.x, c.y)));
}

// The player's panel takes 168 pixels at 480 high: its map's area is 472
// wide, the classic one the whole 640.
INSTANTIATE_TEST_SUITE_P(
    Views, RenderPinTest,
    ::testing::Values(
        PinCase{"ClassicCentre", {"--centre", "500,-700", "--width", "2000"}, "500,-700", 320, 240},
        PinCase{"ClassicWest", {"--centre", "500,-700", "--width", "2000"}, "100,-700", 192, 240},
        PinCase{"PlayerCentre", {"--mode", "player", "--centre", "100,-700", "--width", "2000"},
                "100,-700", 236, 240},
        PinCase{"PlayerWest", {"--mode", "player", "--centre", "500,-700", "--width", "2000"},
                "100,-700", 141, 240}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return info.param.name; });

// In the player's mode the map lies left of its panel: at 1280 x 960 the
// panel is 336 pixels wide and plain where it has no text, where the
// classic view shows the map under its narrower panel.
TEST_F(RenderLayersTest, ThePlayersModeDrawsItsPanelBesideTheMap)
{
    Picture player = Draw({"--mode", "player", "--size", "1280x960"});
    Picture classic = Draw({"--size", "1280x960"});
    ASSERT_EQ(player.width, 1280);
    ASSERT_EQ(classic.width, 1280);
    const int y = 700;
    for (int x : {950, 1000, 1100, 1200}) {
        EXPECT_TRUE(Same(player.At(x, y), player.At(1275, y))) << x;
    }
    EXPECT_FALSE(Same(player.At(900, y), player.At(1275, y)));
    int mapUnderPanel = 0;
    for (int x = 950; x < 1100; x++) {
        mapUnderPanel += Same(classic.At(x, y), classic.At(1275, y)) ? 0 : 1;
    }
    EXPECT_GT(mapUnderPanel, 100);
}

// The route from the pin: its first leg runs from the pin to the stop the
// route command names first, in the first leg's colour. Close up, where
// the leg is long beside the pin and the stop's number.
TEST_F(RenderLayersTest, DrawsTheRoutesFirstLegFromThePin)
{
    ToolResult route = RunTool({"route", "--from", "-1000,1000", "--format", "csv", kDemo});
    ASSERT_EQ(route.status, 0) << route.err;
    float stopX = 0.0f;
    float stopY = 0.0f;
    ASSERT_EQ(sscanf(route.out.c_str(), "step,x,y,z,leg,total\n1,%f,%f,", &stopX, &stopY), 2);
    // The pin at the middle: 1000 world units are 0.48828125 of the map's plane.
    const std::vector<std::string> view = {"--zoom", "1", "--pan", "0.48828125,-0.48828125",
                                           "--pin", "-1000,1000"};
    std::vector<std::string> withRoute = view;
    withRoute.push_back("--route");
    Picture with = Draw(withRoute);
    Picture without = Draw(view);
    ASSERT_EQ(with.width, 640);
    ASSERT_EQ(without.width, 640);
    ViewGeometry geometry = WindowViewGeometry(640, 480, 1.0f, 0.48828125f, -0.48828125f);
    int onLeg = 0;
    int before = 0;
    for (int i = 35; i <= 75; i += 10) {
        float t = i / 100.0f;
        double x, y;
        WorldToClient(&geometry, -1000.0f + t * (stopX + 1000.0f), 1000.0f + t * (stopY - 1000.0f),
                      &x, &y);
        onLeg += IsFirstLegColour(with.At((int)x, (int)y)) ? 1 : 0;
        before += IsFirstLegColour(without.At((int)x, (int)y)) ? 1 : 0;
    }
    EXPECT_GE(onLeg, 4);
    EXPECT_EQ(before, 0);
}

// With the high ones only, a low package's marker is gone and a high one's
// stays.
TEST_F(RenderLayersTest, TheHeightFilterKeepsTheMarkersOfItsHeights)
{
    ToolResult list = RunTool({"list", "--format", "csv", kDemo});
    ASSERT_EQ(list.status, 0);
    ViewGeometry view = WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    Picture all = Draw({});
    Picture high = Draw({"--filter", "high"});
    ASSERT_EQ(all.width, 640);
    ASSERT_EQ(high.width, 640);
    int lowGone = 0;
    int highKept = 0;
    int lows = 0;
    int highs = 0;
    std::istringstream lines(list.out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        float x, y, z;
        ASSERT_EQ(sscanf(line.c_str(), "%f,%f,%f", &x, &y, &z), 3) << line;
        double px, py;
        WorldToClient(&view, x, y, &px, &py);
        const unsigned char* before = all.At((int)px, (int)py);
        const unsigned char* after = high.At((int)px, (int)py);
        if (px >= 472 || !IsRed(before)) {
            continue;  // under the panel, or another marker's edge
        }
        if (PackageHeightClass(z) == kHeightLow) {
            lows++;
            lowGone += IsRed(after) ? 0 : 1;
        } else if (PackageHeightClass(z) == kHeightHigh) {
            highs++;
            highKept += IsRed(after) ? 1 : 0;
        }
    }
    EXPECT_GT(lows, 5);
    EXPECT_GT(highs, 5);
    EXPECT_GE(lowGone, lows - 1);  // one may lie under a high one
    EXPECT_EQ(highKept, highs);
}

// The viewer's own grid over a plain map that has none of its own, in the
// classic view where only --grid asks for it: vertical lines cross a row of
// the map at a spacing between 60 and 200 pixels.
TEST_F(RenderLayersTest, DrawsTheGridOverAPlainMap)
{
    const unsigned char plain[3] = {40, 90, 40};
    RgbPicture map = MakeRgbPicture(256, 256);
    for (size_t i = 0; i < map.rgb.size(); i += 3) {
        map.rgb[i] = plain[0];
        map.rgb[i + 1] = plain[1];
        map.rgb[i + 2] = plain[2];
    }
    const std::string mapPath = dir_.File("plain.bmp");
    ASSERT_TRUE(WriteBmp24(mapPath, map));
    const std::string empty = HM_SAMPLES_DIR "/empty.b";
    for (int grid = 0; grid <= 1; grid++) {
        std::string out = dir_.File(grid ? "grid.png" : "plain.png");
        std::vector<std::string> args = {"render", "--map", mapPath, "--out", out, empty};
        if (grid) {
            args.insert(args.begin() + 1, "--grid");
        }
        ToolResult r = RunTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        Picture p = ReadPng(out);
        ASSERT_EQ(p.width, 640);
        // Where the row leaves the plain colour: the lines that cross it.
        std::vector<int> crossings;
        const int y = 300;
        for (int x = 110; x < 460; x++) {
            const unsigned char* c = p.At(x, y);
            bool off = abs(c[0] - plain[0]) > 30 || abs(c[1] - plain[1]) > 30 ||
                       abs(c[2] - plain[2]) > 30;
            if (off && (crossings.empty() || x > crossings.back() + 3)) {
                crossings.push_back(x);
            }
        }
        if (!grid) {
            EXPECT_TRUE(crossings.empty()) << "the plain map has a line at " << crossings[0];
            continue;
        }
        ASSERT_GE(crossings.size(), 2u);
        for (size_t i = 1; i < crossings.size(); i++) {
            EXPECT_GE(crossings[i] - crossings[i - 1], 60) << "at " << crossings[i];
            EXPECT_LE(crossings[i] - crossings[i - 1], 200) << "at " << crossings[i];
        }
    }
}

// The information layer lists the packages nearest to the pin in the
// panel, below the count.
TEST_F(RenderLayersTest, TheInformationLayerListsTheNearestInThePanel)
{
    Picture with = Draw({"--pin", "-300,200", "--info"});
    Picture without = Draw({"--pin", "-300,200"});
    ASSERT_EQ(with.width, 640);
    ASSERT_EQ(without.width, 640);
    int changed = 0;
    for (int y = 250; y < 420; y++) {
        for (int x = 472; x < 640; x++) {
            changed += Same(with.At(x, y), without.At(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 300);
}

TEST(RenderHelp, HelpGoesToStdoutWithStatusZero)
{
    ToolResult r = RunTool({"render", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: hm-package-tool render [--size WxH] [--zoom Z | --width W]\n",
                          0),
              0u);
    r = RunTool({"--help"});
    EXPECT_NE(r.out.find("  render [--size WxH]"), std::string::npos);
}

}  // namespace
