// hm-package-tool render against the viewer's own frame: the tool runs with
// no display at all, the viewer's window draws the same savegame at the same
// size, zoom and pan in this test's run, and chosen pixels (around every
// marker, the side panel's text, the help box) must be the same.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "state/viewer_state.h"
#include "savegame/load_savegame.h"
#include "guide/height_filter.h"
#include "shell/route_planning.h"
#include "tests/support/viewer_work.h"
#include "tests/support/display.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"
#include "tests/tools/png_picture.h"
#include "tests/support/viewer_window.h"

namespace {

const char kDemo[] = HM_SAMPLES_DIR "/demo.b";

// Runs the tool as a user would on a server: no display at all.
ToolResult RunWithoutDisplay(const std::vector<std::string>& args)
{
    const char* display = getenv("DISPLAY");
    std::string saved = display != NULL ? display : "";
    unsetenv("DISPLAY");
    ToolResult r = RunProgram(HM_PACKAGE_TOOL, args);
    if (display != NULL) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    return r;
}

bool IsRed(const unsigned char* c)
{
    return c[0] > 200 && c[1] < 40 && c[2] < 40;
}

bool IsLit(const unsigned char* c)
{
    return c[0] > 160 && c[1] > 160 && c[2] > 160;
}

struct RenderCase {
    const char* name;
    int width;
    int height;
    float zoom;
    float panX;
    float panY;
    int helpBox;
};

void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Number(float value)
{
    char text[32];
    snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// render's command line for a view, writing to `out`; the savegame follows.
std::vector<std::string> RenderView(int width, int height, float zoom, float panX, float panY,
                                    const std::string& out)
{
    return {"render", "--size", std::to_string(width) + "x" + std::to_string(height), "--zoom",
            Number(zoom), "--pan", Number(panX) + "," + Number(panY), "--out", out};
}

// A test with the viewer's own window beside the tool.
class ViewerBesideToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
    }

    void TearDown() override { CloseViewerWindow(); }

    // The viewer's second frame in its own window, read from the back buffer
    // before any swap; rows turned to top first.
    static Picture ViewerFrame(const RenderCase& c)
    {
        return ViewerFrameOf(c.width, c.height, [&c]() {
            g_state.zoom = c.zoom;
            g_state.panX = c.panX;
            g_state.panY = c.panY;
            g_state.showHelp = c.helpBox;
        });
    }

    // The same, with the state set as `show` sets it once the demo
    // savegame is open.
    static Picture ViewerFrameOf(int width, int height, const std::function<void()>& show)
    {
        Picture p;
        if (OpenViewerWindow(0, 0, width, height) == NULL) {
            return p;
        }
        PackageList list;
        if (ReadSavegame(kDemo, &list) != kSavegameRead) {
            return p;
        }
        ReplacePackages(&g_state.packages, &list);
        show();
        DrawFrameWithoutSwap();
        DrawFrameWithoutSwap();

        p.width = g_state.clientWidth;
        p.height = g_state.clientHeight;
        std::vector<unsigned char> bottomUp((size_t)p.width * p.height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        p.rgb.resize(bottomUp.size());
        size_t row = (size_t)p.width * 3;
        for (int y = 0; y < p.height; y++) {
            memcpy(&p.rgb[(size_t)y * row], &bottomUp[(size_t)(p.height - 1 - y) * row], row);
        }
        return p;
    }

};

class RenderCommandTest : public ViewerBesideToolTest,
                          public ::testing::WithParamInterface<RenderCase> {
protected:
    // Where each package's marker stands, in pixels from the top left.
    static std::vector<std::pair<int, int>> MarkerCentres(const RenderCase& c)
    {
        std::vector<std::pair<int, int>> centres;
        double s = 1.0 / tan(kFieldOfView / 2.0 * M_PI / 180.0) * c.height / (2.0 * c.zoom);
        for (int i = 0; i < g_state.packages.packageCount; i++) {
            const PackageEntry& e = g_state.packages.entries[i];
            int x = (int)floor(c.width / 2.0 + (e.x / 2048.0 + c.panX) * s);
            int y = (int)floor(c.height / 2.0 + (e.y / 2048.0 + c.panY) * s);
            centres.push_back({x, c.height - 1 - y});
        }
        return centres;
    }
};

// Mesa draws a window's framebuffer and a framebuffer object by different
// paths, and the map picture's linear filtering rounds a few dozen of its
// pixels one step (of 255) apart between them; markers, panel and text come
// out exact. A pixel differs when a channel is more than that step off.
const int kFilterRounding = 1;
// The player's panel draws its text from the font's texture filtered at
// the text's scale, and the two paths round a few dozen of the glyphs' edge
// pixels two steps apart.
const int kScaledTextRounding = 2;

bool SamePixel(const unsigned char* a, const unsigned char* b, int rounding)
{
    for (int i = 0; i < 3; i++) {
        if (abs(a[i] - b[i]) > rounding) {
            return false;
        }
    }
    return true;
}

// Counts the chosen pixels of a rectangle that differ.
int Differing(const Picture& a, const Picture& b, int left, int top, int right, int bottom,
              std::string* first, int rounding = kFilterRounding)
{
    int count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, a.height - 1); y++) {
        for (int x = std::max(left, 0); x <= std::min(right, a.width - 1); x++) {
            if (!SamePixel(a.At(x, y), b.At(x, y), rounding)) {
                if (count++ == 0) {
                    char text[96];
                    snprintf(text, sizeof text, "(%d, %d): %d %d %d against %d %d %d", x, y,
                             a.At(x, y)[0], a.At(x, y)[1], a.At(x, y)[2], b.At(x, y)[0],
                             b.At(x, y)[1], b.At(x, y)[2]);
                    *first = text;
                }
            }
        }
    }
    return count;
}

TEST_P(RenderCommandTest, DrawsTheViewersFrameWithoutADisplay)
{
    const RenderCase& c = GetParam();
    TempDir dir;
    std::string out = dir.File("frame.png");
    std::vector<std::string> args = RenderView(c.width, c.height, c.zoom, c.panX, c.panY, out);
    args.push_back(kDemo);
    if (c.helpBox) {
        args.insert(args.begin() + 1, "--help-box");
    }
    ToolResult r = RunWithoutDisplay(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    Picture tool = ReadPng(out);
    ASSERT_EQ(tool.width, c.width);
    ASSERT_EQ(tool.height, c.height);

    Picture viewer = ViewerFrame(c);
    ASSERT_EQ(viewer.width, c.width);
    ASSERT_EQ(viewer.height, c.height);

    std::string first;
    int reds = 0;
    for (const auto& centre : MarkerCentres(c)) {
        int x = centre.first;
        int y = centre.second;
        if (x >= 0 && x < c.width && y >= 0 && y < c.height) {
            reds += IsRed(viewer.At(x, y)) ? 1 : 0;
        }
        EXPECT_EQ(Differing(tool, viewer, x - 4, y - 4, x + 4, y + 4, &first), 0)
            << "around the marker at (" << x << ", " << y << "), first at " << first;
    }
    EXPECT_GT(reds, 0) << "no marker in view: the case compares nothing";

    // The overlay's text: the panel's five lines or the help box's twelve.
    int left = c.helpBox ? c.width / 2 - 280 : c.width - 168;
    int right = c.helpBox ? c.width / 2 + 280 : c.width - 1;
    int bottom = c.helpBox ? 304 : 102;
    int lit = 0;
    for (int y = 0; y <= bottom; y++) {
        for (int x = left; x <= right; x++) {
            lit += IsLit(viewer.At(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 200) << "no text in the viewer's overlay: the case compares nothing";
    EXPECT_EQ(Differing(tool, viewer, left, 0, right, bottom, &first), 0)
        << "in the overlay, first at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Views, RenderCommandTest,
    ::testing::Values(RenderCase{"StartView", 640, 480, 4.0f, 0.0f, 0.0f, 0},
                      RenderCase{"HelpBox", 640, 480, 4.0f, 0.0f, 0.0f, 1},
                      RenderCase{"ZoomedAndPanned", 800, 600, 1.5f, 0.4f, -0.3f, 0},
                      RenderCase{"Smallest", 320, 240, 3.2f, -0.1f, 0.05f, 0},
                      RenderCase{"FarCorner", 1024, 576, 1.0f, -0.75f, 0.75f, 1}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

// What the viewer shows beyond the classic start: the player's mode, the
// pin, the information layer and the route, each as the viewer's own
// window draws it, the whole frame alike.
struct LayerCase {
    const char* name;
    int width;
    int height;
    float zoom;
    float panX;
    float panY;
    int player;
    int pin;
    float pinX;
    float pinY;
    int info;
    int route;
    int heightFilter;
    int grid;
};

void PrintTo(const LayerCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderLayersCommandTest : public ViewerBesideToolTest,
                                public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RenderLayersCommandTest, DrawsWhatTheViewerShows)
{
    const LayerCase& c = GetParam();
    TempDir dir;
    std::string out = dir.File("frame.png");
    std::vector<std::string> args = RenderView(c.width, c.height, c.zoom, c.panX, c.panY, out);
    if (c.player) {
        args.insert(args.end(), {"--mode", "player"});
    }
    if (c.pin) {
        args.insert(args.end(), {"--pin", Number(c.pinX) + "," + Number(c.pinY)});
    }
    if (c.info) {
        args.push_back("--info");
    }
    if (c.route) {
        args.push_back("--route");
    }
    args.insert(args.end(), {"--filter", HeightFilterName(c.heightFilter)});
    if (c.grid) {
        args.push_back("--grid");
    }
    args.push_back(kDemo);
    ToolResult r = RunWithoutDisplay(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Picture tool = ReadPng(out);
    ASSERT_EQ(tool.width, c.width);
    ASSERT_EQ(tool.height, c.height);

    Picture viewer = ViewerFrameOf(c.width, c.height, [&c]() {
        g_state.zoom = c.zoom;
        g_state.panX = c.panX;
        g_state.panY = c.panY;
        g_state.player.on = c.player;
        g_state.pin.set = c.pin;
        g_state.pin.x = c.pinX;
        g_state.pin.y = c.pinY;
        g_state.info.on = c.info;
        g_state.heightFilter = c.heightFilter;
        g_state.route.heightFilter = c.heightFilter;
        g_state.gridShown = c.grid;
        if (c.route) {
            // The viewer's own plan, made off its window's thread.
            g_state.route.on = 1;
            ASSERT_TRUE(StartRoutePlan(&g_state.route, &g_state.packages, &g_state.pin,
                                       g_state.hWnd));
            ASSERT_TRUE(WaitForViewerWork());
            ASSERT_NE(g_state.route.order, nullptr);
        }
    });
    ASSERT_EQ(viewer.width, c.width);
    ASSERT_EQ(viewer.height, c.height);
    std::string first;
    EXPECT_EQ(Differing(tool, viewer, 0, 0, c.width - 1, c.height - 1, &first,
                        c.player ? kScaledTextRounding : kFilterRounding),
              0)
        << "first at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Layers, RenderLayersCommandTest,
    ::testing::Values(
        LayerCase{"PlayersMode", 800, 600, 2.0f, 0.25f, -0.125f, 1, 0, 0, 0, 0, 0, 0, 0},
        LayerCase{"PinAndInformation", 640, 480, 3.0f, 0.0f, 0.25f, 0, 1, -300.0f, 200.0f, 1, 0,
                  0, 0},
        LayerCase{"RouteFromThePin", 640, 480, 4.0f, 0.0f, 0.0f, 0, 1, 500.0f, -700.0f, 0, 1, 0, 0},
        LayerCase{"ShortestRoute", 640, 480, 2.5f, -0.25f, 0.0f, 0, 0, 0, 0, 0, 1, 0, 0},
        LayerCase{"HighOnesAndTheGrid", 640, 480, 4.0f, 0.0f, 0.0f, 0, 1, -200.0f, 100.0f, 1, 1,
                  kShowHigh, 1},
        LayerCase{"EverythingInThePlayersMode", 1024, 768, 2.0f, -0.25f, 0.5f, 1, 1, 400.0f,
                  900.0f, 1, 1, kShowLow, 0}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

}  // namespace
