// The route as the viewer shows it, drawn off the screen and read back,
// driven as the user drives it: 'R' through the input step, reloads of the
// followed savegame through the window procedure's timer. Six packages
// around the pin at the map's centre, placed so that the best route through
// all of them, and the best through the four left once two are collected,
// differ from the first route without the two.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/input_step.h"
#include "view/view_geometry.h"
#include "state/viewer_state.h"
#include "render/render.h"
#include "savegame/follow_savegame.h"
#include "savegame/load_savegame.h"
#include "shell/viewer_events.h"
#include "tests/support/viewer_work.h"
#include "shell/viewer_wnd_proc.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_dir.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

struct Rgb {
    int r, g, b;
};

typedef std::vector<unsigned char> Pixels;

const SampleLayout kLayout = {{4, 8, 0, 0, 16}, 0, 0};

// Packages 0 to 5. With the pin at (0, 0) the best route is 5 3 0 2 1 4;
// without 0 and 3 the route kept is 5 2 1 4, the best is 5 4 1 2.
const float kPlaces[6][2] = {{600, 300},    {-100, -600}, {500, -600},
                             {100, 300},    {-400, -500}, {-200, 200}};

class RouteFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
        ASSERT_TRUE(OpenOffscreenFrame(640, 480));
        path_ = dir_.File("route.b");
        WriteSavegame({0, 1, 2, 3, 4, 5}, 1700000000);
        ASSERT_TRUE(OpenNamedSavegame(path_.c_str()));
        ASSERT_EQ(g_state.packages.packageCount, 6);
        g_state.pin = PinRecord{1, 0.0f, 0.0f};
        // Closer than the start view, so that every leg is long on the
        // screen beside the stops' numbers.
        g_state.zoom = 2.0f;
    }
    void TearDown() override
    {
        CloseOffscreenFrame();
        unsetenv("XDG_CONFIG_HOME");
    }

    void WriteSavegame(const std::vector<int>& which, time_t mtime)
    {
        std::vector<SampleRecord> records;
        for (int i : which) {
            records.push_back(SampleRecord{154, kPlaces[i][0], kPlaces[i][1], 10.0f});
        }
        ASSERT_TRUE(WriteFileBytes(path_, BuildSavegame(kLayout, records)));
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    }

    // The follower sees the change on one tick and reads it on the next;
    // a route planned anew arrives from its own thread.
    static void Reload()
    {
        ViewerWndProc(NULL, WM_TIMER, kFollowTimerId, 0);
        ViewerWndProc(NULL, WM_TIMER, kFollowTimerId, 0);
        ASSERT_TRUE(WaitForViewerWork());
    }

    // 'R' pressed and released again, one input pass each, and the plan
    // waited for.
    static void PressR()
    {
        ViewerWndProc(NULL, WM_KEYDOWN, 'R', 0);
        InputStep();
        ViewerWndProc(NULL, WM_KEYUP, 'R', 0);
        InputStep();
        ASSERT_TRUE(WaitForViewerWork());
    }

    static Rgb At(const Pixels& p, int x, int y)
    {
        size_t i = ((size_t)(479 - y) * 640 + (size_t)x) * 3;
        return Rgb{p[i], p[i + 1], p[i + 2]};
    }

    static bool IsRouteColour(Rgb c) { return c.r > 180 && c.g < 110 && c.b > 200; }
    static bool IsFirstLegColour(Rgb c) { return c.r > 230 && c.g > 140 && c.g < 215 && c.b > 230; }

    // Whether a pixel of the colour lies within two pixels of the point a
    // fraction `along` of the way between two world positions.
    static bool Along(const Pixels& p, float ax, float ay, float bx, float by, float along,
                      bool (*is)(Rgb))
    {
        ViewGeometry view =
            WindowViewGeometry(640, 480, g_state.zoom, g_state.panX, g_state.panY);
        double x = 0.0;
        double y = 0.0;
        WorldToClient(&view, ax + (bx - ax) * along, ay + (by - ay) * along, &x, &y);
        for (int dy = -2; dy <= 2; dy++) {
            for (int dx = -2; dx <= 2; dx++) {
                if (is(At(p, (int)x + dx, (int)y + dy))) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool Halfway(const Pixels& p, float ax, float ay, float bx, float by, bool (*is)(Rgb))
    {
        return Along(p, ax, ay, bx, by, 0.5f, is);
    }

    // A leg's line: its colour shows at some of the points along it (a
    // chevron showing the way may lie on any one of them).
    static bool Leg(const Pixels& p, int from, int to)
    {
        int shown = 0;
        for (float along : {0.3f, 0.42f, 0.5f, 0.58f, 0.7f}) {
            shown += Along(p, kPlaces[from][0], kPlaces[from][1], kPlaces[to][0], kPlaces[to][1],
                           along, IsRouteColour);
        }
        return shown >= 2;
    }

    // The route shown: every leg of `order` drawn, and none of `absent`.
    static void ExpectRoute(const Pixels& p, const std::vector<int>& order,
                            const std::vector<std::pair<int, int>>& absent)
    {
        for (size_t i = 1; i < order.size(); i++) {
            EXPECT_TRUE(Leg(p, order[i - 1], order[i]))
                << "no line from " << order[i - 1] << " to " << order[i];
        }
        for (const std::pair<int, int>& leg : absent) {
            EXPECT_FALSE(Leg(p, leg.first, leg.second))
                << "a line from " << leg.first << " to " << leg.second;
        }
        // The first leg, from the pin, stands out.
        int first = order.front();
        EXPECT_TRUE(Halfway(p, 0.0f, 0.0f, kPlaces[first][0], kPlaces[first][1],
                            IsFirstLegColour));
    }

    TempDir dir_;
    std::string path_;
};

TEST_F(RouteFrameTest, NothingIsDrawnUntilRTurnsTheRouteOn)
{
    // A context's first frames set it up; the third is the settled one.
    DrawFramePixels();
    DrawFramePixels();
    Pixels before = DrawFramePixels();
    EXPECT_FALSE(Leg(before, 5, 3));
    EXPECT_FALSE(Leg(before, 2, 1));
    PressR();
    ExpectRoute(DrawFramePixels(), {5, 3, 0, 2, 1, 4}, {{5, 4}, {3, 2}});
    PressR();
    EXPECT_TRUE(DrawFramePixels() == before) << "the frame differs once the route is off again";
}

TEST_F(RouteFrameTest, CollectingTwoKeepsTheOrderOfTheRest)
{
    PressR();
    WriteSavegame({1, 2, 4, 5}, 1700000100);
    Reload();
    ASSERT_EQ(g_state.packages.packageCount, 4);
    // 5 2 1 4, the order the route had, not the best one now (5 4 1 2).
    ExpectRoute(DrawFramePixels(), {5, 2, 1, 4}, {{5, 4}, {5, 3}});
}

TEST_F(RouteFrameTest, ROffAndOnPlansTheRouteAnew)
{
    PressR();
    WriteSavegame({1, 2, 4, 5}, 1700000100);
    Reload();
    PressR();
    PressR();
    ExpectRoute(DrawFramePixels(), {5, 4, 1, 2}, {{5, 2}});
}

TEST_F(RouteFrameTest, APackageThatAppearsPlansTheRouteAnew)
{
    PressR();
    WriteSavegame({1, 2, 4, 5}, 1700000100);
    Reload();
    // The older save loaded again: all six, planned through them again.
    WriteSavegame({0, 1, 2, 3, 4, 5}, 1700000200);
    Reload();
    ASSERT_EQ(g_state.packages.packageCount, 6);
    ExpectRoute(DrawFramePixels(), {5, 3, 0, 2, 1, 4}, {{5, 4}, {5, 2}});
}

}  // namespace
