// The frame with what the user asked for beyond the classic view, drawn
// off the screen and read back: the ring on the package under the pointer,
// the pin in the map's plane, the fading ghosts of collected packages, the
// panel's extra lines; and the classic frame unchanged by any of them once
// they are gone.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "view/view_geometry.h"
#include "state/viewer_state.h"
#include "render/render.h"
#include "tests/support/offscreen_frame.h"

namespace {

struct Rgb {
    int r, g, b;
};

typedef std::vector<unsigned char> Pixels;

class InfoFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(OpenOffscreenFrame(640, 480));
    }
    void TearDown() override { CloseOffscreenFrame(); }

    static void SetGhosts(const std::vector<PackageEntry>& entries, DWORD startMs)
    {
        free(g_state.pickups.ghosts.entries);
        g_state.pickups.ghosts.entries = (PackageEntry*)malloc(sizeof(PackageEntry) * 8);
        for (size_t i = 0; i < entries.size(); i++) {
            g_state.pickups.ghosts.entries[i] = entries[i];
        }
        g_state.pickups.ghosts.packageCount = (int)entries.size();
        g_state.pickups.ghosts.capacity = 8;
        g_state.pickups.startMs = startMs;
    }

    static void ClearExtras()
    {
        g_state.info.on = 0;
        g_state.pin.set = 0;
        free(g_state.pickups.ghosts.entries);
        g_state.pickups.ghosts.entries = NULL;
        g_state.pickups.ghosts.packageCount = 0;
    }

    // A pixel of a frame in client coordinates (y downwards).
    static Rgb At(const Pixels& p, int x, int y)
    {
        size_t i = ((size_t)(479 - y) * 640 + (size_t)x) * 3;
        return Rgb{p[i], p[i + 1], p[i + 2]};
    }

    static ViewGeometry CurrentView()
    {
        return WindowViewGeometry(640, 480, g_state.zoom, g_state.panX, g_state.panY);
    }

    static bool IsPinColour(Rgb c) { return c.r < 60 && c.g > 170 && c.b > 200; }
    static bool IsRingColour(Rgb c) { return c.r > 200 && c.g > 170 && c.b < 60; }

    // The centre and count of the pixels of one colour.
    static int Centroid(const Pixels& p, bool (*is)(Rgb), double* x, double* y)
    {
        int n = 0;
        double sx = 0.0;
        double sy = 0.0;
        for (int row = 0; row < 480; row++) {
            for (int col = 0; col < 472; col++) {  // left of the panel
                if (is(At(p, col, row))) {
                    n++;
                    sx += col + 0.5;
                    sy += row + 0.5;
                }
            }
        }
        if (n > 0) {
            *x = sx / n;
            *y = sy / n;
        }
        return n;
    }
};

// Whatever was shown and is gone again leaves nothing behind: no colour, no
// line width, no blend function that would change how the classic panel
// is blended. The third frame of a context that showed everything on its
// first is the third frame of one that never did, byte for byte.
TEST_F(InfoFrameTest, AClassicFrameIsUnchangedByExtrasShownBefore)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {600.0f, -300.0f, 5.0f}});
    DrawFramePixels();
    DrawFramePixels();
    Pixels plain = DrawFramePixels();
    CloseOffscreenFrame();

    ASSERT_TRUE(OpenOffscreenFrame(640, 480));
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {600.0f, -300.0f, 5.0f}});
    g_state.info.on = 1;
    g_state.pin = PinRecord{1, -700.0f, 400.0f};
    g_state.pointerInside = 1;
    g_state.mouseX = 320;
    g_state.mouseY = 240;
    g_state.clockMs = 100;
    SetGhosts({{-300.0f, -300.0f, 20.0f}}, 100);
    DrawFramePixels();
    DrawFramePixels();
    ClearExtras();
    Pixels afterExtras = DrawFramePixels();
    EXPECT_TRUE(plain == afterExtras) << "the frame differs after the extra were shown";
}

// The ghosts blend with a function of their own; the panel drawn after them
// in the same frame is blended exactly as without them.
TEST_F(InfoFrameTest, GhostsDoNotChangeThePanelsBlending)
{
    DrawFramePixels();
    Pixels plain = DrawFramePixels();
    g_state.clockMs = 0;
    SetGhosts({{-300.0f, -300.0f, 20.0f}}, 0);
    Pixels withGhost = DrawFramePixels();
    for (int y : {200, 300, 450}) {
        Rgb a = At(plain, 620, y);
        Rgb b = At(withGhost, 620, y);
        EXPECT_EQ(a.r, b.r) << y;
        EXPECT_EQ(a.g, b.g) << y;
        EXPECT_EQ(a.b, b.b) << y;
    }
}

TEST_F(InfoFrameTest, TheLayerRingsThePackageUnderThePointer)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {1500.0f, 1500.0f, 5.0f}});
    double x = 0.0;
    double y = 0.0;
    ViewGeometry view = CurrentView();
    WorldToClient(&view, 0.0f, 0.0f, &x, &y);
    g_state.pointerInside = 1;
    g_state.mouseX = (int)x + 4;
    g_state.mouseY = (int)y;
    double cx = 0.0;
    double cy = 0.0;
    EXPECT_EQ(Centroid(DrawFramePixels(), IsRingColour, &cx, &cy), 0)
        << "a ring with the layer off";
    g_state.info.on = 1;
    int ring = Centroid(DrawFramePixels(), IsRingColour, &cx, &cy);
    EXPECT_GT(ring, 20);
    EXPECT_NEAR(cx, x, 1.5);
    EXPECT_NEAR(cy, y, 1.5);
    // Pointed far from any package: no ring.
    g_state.mouseX = 200;
    g_state.mouseY = 300;
    EXPECT_EQ(Centroid(DrawFramePixels(), IsRingColour, &cx, &cy), 0);
}

// The pin lies in the map's plane: it moves with the pan and grows with the
// zoom as the map does.
TEST_F(InfoFrameTest, ThePinPansAndZoomsWithTheMap)
{
    double none = 0.0;
    EXPECT_EQ(Centroid(DrawFramePixels(), IsPinColour, &none, &none), 0)
        << "pin colours without a pin";
    g_state.pin = PinRecord{1, 256.0f, -256.0f};
    struct Placement {
        float zoom, panX, panY;
    } views[] = {{4.0f, 0.0f, 0.0f}, {4.0f, 0.3f, -0.2f}, {2.0f, 0.1f, 0.1f}};
    int areas[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++) {
        g_state.zoom = views[i].zoom;
        g_state.panX = views[i].panX;
        g_state.panY = views[i].panY;
        double cx = 0.0;
        double cy = 0.0;
        areas[i] = Centroid(DrawFramePixels(), IsPinColour, &cx, &cy);
        ASSERT_GT(areas[i], 10) << i;
        double x = 0.0;
        double y = 0.0;
        ViewGeometry view = CurrentView();
        WorldToClient(&view, 256.0f, -256.0f, &x, &y);
        EXPECT_NEAR(cx, x, 1.0) << i;
        EXPECT_NEAR(cy, y, 1.0) << i;
    }
    EXPECT_NEAR(areas[1], areas[0], areas[0] * 0.25);
    // Half the distance, four times the area, give or take the edges.
    EXPECT_GT(areas[2], 3 * areas[0]);
}

// A collected package's ghost fades over five seconds of the stand-in clock
// and is gone after them; the panel says how many were collected meanwhile.
TEST_F(InfoFrameTest, GhostsFadeAndGoAfterTheirTime)
{
    DrawFramePixels();
    Pixels plain = DrawFramePixels();
    double x = 0.0;
    double y = 0.0;
    ViewGeometry view = CurrentView();
    WorldToClient(&view, -600.0f, 400.0f, &x, &y);
    Rgb ground = At(plain, (int)x, (int)y);

    SetGhosts({{-600.0f, 400.0f, 12.0f}}, 10000);
    int strength[3];
    DWORD ages[3] = {0, 2500, 4900};
    for (int i = 0; i < 3; i++) {
        g_state.clockMs = 10000 + ages[i];
        Rgb c = At(DrawFramePixels(), (int)x, (int)y);
        strength[i] = abs(c.g - ground.g) + abs(c.r - ground.r) + abs(c.b - ground.b);
    }
    EXPECT_GT(strength[0], 150);
    EXPECT_GT(strength[0], strength[1]);
    EXPECT_GT(strength[1], strength[2]);

    g_state.clockMs = 10000 + 5000;
    Pixels gone = DrawFramePixels();
    EXPECT_TRUE(gone == plain) << "something stays after the ghosts' time";
}

// With every glyph a white cell, text shows as bars where its characters
// stand (blanks draw nothing visible and are not drawn): the two
// "collected" rows under the classic lines, "    2" and " collected".
TEST_F(InfoFrameTest, ThePanelCountsTheCollectedWhileTheGhostsShow)
{
    UseWhiteFont();
    // The first and last white column of a row, and how many are white.
    struct Bar {
        int first, last, count;
    };
    auto barOf = [](const Pixels& p, int y) {
        Bar bar = {-1, -1, 0};
        for (int x = 472; x < 640; x++) {
            Rgb c = At(p, x, y);
            if (c.r > 250 && c.g > 250 && c.b > 250) {
                bar.first = bar.first < 0 ? x : bar.first;
                bar.last = x;
                bar.count++;
            }
        }
        return bar;
    };
    g_state.clockMs = 0;
    SetGhosts({{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}, 0);
    Pixels shown = DrawFramePixels();
    Bar count = barOf(shown, 118);  // "    2": the digit in the fifth cell
    EXPECT_NEAR(count.first, 480 + 4 * 16, 1);
    EXPECT_NEAR(count.count, 16, 2);
    Bar word = barOf(shown, 134);  // " collected": nine cells from the second
    EXPECT_NEAR(word.first, 480 + 16, 1);
    EXPECT_NEAR(word.last, 480 + 10 * 16 - 1, 1);
    EXPECT_NEAR(word.count, 9 * 16, 2);
    g_state.clockMs = 6000;
    Pixels later = DrawFramePixels();
    EXPECT_EQ(barOf(later, 118).count, 0);
    EXPECT_EQ(barOf(later, 134).count, 0);
}

}  // namespace
