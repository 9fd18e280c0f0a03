// The guides over the map, drawn off the screen and read back: the grid
// over a plain map that has none of its own, the ranks of the nearest
// packages beside their markers, and the height filter's markers; and the
// classic frame without them as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "guide/grid.h"
#include "guide/guide_view.h"
#include "guide/info_view.h"
#include "state/viewer_state.h"
#include "tests/support/offscreen_frame.h"
#include "view/player_view.h"

namespace {

struct Rgb {
    int r, g, b;
};

typedef std::vector<unsigned char> Pixels;

const int kW = 800;
const int kH = 600;
const int kPlain = 90;  // the plain map's grey

class GuideFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(OpenOffscreenFrame(kW, kH));
        // A map of one plain grey: a user's picture with no grid painted in.
        const GLubyte grey[3] = {kPlain, kPlain, kPlain};
        glBindTexture(GL_TEXTURE_2D, g_state.mapTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
    }
    void TearDown() override { CloseOffscreenFrame(); }

    void WholeMap()
    {
        g_state.player.on = 1;
        ViewGeometry view = View();
        g_state.zoom = PlayerFarZoom(&view);
        g_state.panX = 0.0f;
        g_state.panY = 0.0f;
    }

    ViewGeometry View() const
    {
        return g_state.player.on
                   ? PlayerViewGeometry(kW, kH, g_state.zoom, g_state.panX, g_state.panY)
                   : WindowViewGeometry(kW, kH, g_state.zoom, g_state.panX, g_state.panY);
    }

    static Rgb At(const Pixels& p, int x, int y)
    {
        size_t i = ((size_t)(kH - 1 - y) * kW + (size_t)x) * 3;
        return Rgb{p[i], p[i + 1], p[i + 2]};
    }

    // Lighter than the plain map: a grid line over it.
    static bool IsGridOverPlain(Rgb c)
    {
        return c.r > kPlain + 20 && c.r < 200 && abs(c.r - c.g) < 12 && c.b >= c.r;
    }
    static bool IsPlain(Rgb c) { return c.r == kPlain && c.g == kPlain && c.b == kPlain; }
    // The ranks' dark yellow backdrop over the plain map.
    static bool IsRankBackdrop(Rgb c)
    {
        return c.r > 70 && c.r < 110 && c.g > 55 && c.g < 95 && c.b < 40 && c.r > c.g;
    }
    static bool IsRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }

    // Pixels of a kind within `radius` of client point (cx, cy).
    static int CountNear(const Pixels& p, double cx, double cy, int radius, bool (*is)(Rgb))
    {
        int count = 0;
        for (int y = (int)cy - radius; y <= (int)cy + radius; y++) {
            for (int x = (int)cx - radius; x <= (int)cx + radius; x++) {
                if (x >= 0 && x < kW && y >= 0 && y < kH && is(At(p, x, y))) {
                    count++;
                }
            }
        }
        return count;
    }
};

// In the player's mode the viewer draws its grid over any map: a column
// at every multiple of the spacing, down the whole of the map's part of the
// area. The classic frame without the information layer draws none.
TEST_F(GuideFrameTest, TheGridShowsOverAPlainMapInThePlayersMode)
{
    WholeMap();
    Pixels p = DrawFramePixels();
    ViewGeometry view = View();
    GuideView guide = GuideViewOfFrame(&view);
    int spacing = GridSpacing(guide.pixelsPerUnit);
    ASSERT_GT(spacing, 0);
    int columns = 0;
    for (int world = -2048 + spacing; world < 2048; world += spacing) {
        double x = 0.0;
        double y = 0.0;
        WorldToClient(&view, (float)world, -1900.0f, &x, &y);  // low, below the labels
        int found = 0;
        for (int dx = -1; dx <= 1; dx++) {
            found += IsGridOverPlain(At(p, (int)x + dx, (int)y));
        }
        EXPECT_GT(found, 0) << "no line at x = " << world;
        columns++;
    }
    EXPECT_GE(columns, 3);

    g_state.player.on = 0;
    g_state.zoom = 4.0f;
    Pixels classic = DrawFramePixels();
    ViewGeometry classicView = View();
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&classicView, 0.0f, -1000.0f, &x, &y);
    for (int dx = -2; dx <= 2; dx++) {
        EXPECT_TRUE(IsPlain(At(classic, (int)x + dx, (int)y))) << "a line in the classic view";
    }
}

// With the information layer the five nearest carry their ranks beside
// their markers; the sixth and the far ones carry none.
TEST_F(GuideFrameTest, TheNearestCarryTheirRanksBesideTheirMarkers)
{
    std::vector<PackageEntry> entries = {
        {300.0f, 0.0f, 12.0f},   {0.0f, 600.0f, 12.0f},    {-900.0f, 0.0f, 12.0f},
        {0.0f, -1200.0f, 12.0f}, {1500.0f, 900.0f, 12.0f}, {-1700.0f, -1700.0f, 12.0f}};
    SetFramePackages(entries);
    WholeMap();
    g_state.info.on = 1;
    g_state.pin = PinRecord{1, 0.0f, 0.0f};
    Pixels p = DrawFramePixels();
    ViewGeometry view = View();
    for (size_t i = 0; i < entries.size(); i++) {
        double x = 0.0;
        double y = 0.0;
        WorldToClient(&view, entries[i].x, entries[i].y, &x, &y);
        int backdrop = CountNear(p, x, y, 30, IsRankBackdrop);
        if (i < 5) {
            EXPECT_GT(backdrop, 40) << "no rank beside package " << i;
        } else {
            EXPECT_EQ(backdrop, 0) << "a rank beside the sixth package";
        }
    }
}

// The filter keeps the markers of its heights only.
TEST_F(GuideFrameTest, TheHeightFilterKeepsItsMarkers)
{
    std::vector<PackageEntry> entries = {{-800.0f, 0.0f, 5.0f}, {800.0f, 0.0f, 20.0f}};
    SetFramePackages(entries);
    WholeMap();
    ViewGeometry view = View();
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
    WorldToClient(&view, entries[0].x, entries[0].y, &lowX, &lowY);
    WorldToClient(&view, entries[1].x, entries[1].y, &highX, &highY);
    const struct {
        int filter;
        bool low;
        bool high;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}, {3, false, true}};
    for (const auto& c : cases) {
        g_state.heightFilter = c.filter;
        Pixels p = DrawFramePixels();
        EXPECT_EQ(CountNear(p, lowX, lowY, 12, IsRed) > 10, c.low) << "filter " << c.filter;
        EXPECT_EQ(CountNear(p, highX, highY, 12, IsRed) > 10, c.high) << "filter " << c.filter;
    }
}

}  // namespace
