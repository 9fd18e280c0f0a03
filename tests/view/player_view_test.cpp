// The player's mode's view as tables: the zoom towards a point keeps that
// point under the pointer, the pan limits keep the map in sight, markers
// keep a readable size, the text grows with the window.
#include "view/player_view.h"

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

TEST(PlayerViewTest, TheMapsAreaLiesLeftOfThePanel)
{
    ViewGeometry view = PlayerViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(view.viewportX, 0);
    EXPECT_EQ(view.viewportWidth, 640 - 168);
    EXPECT_EQ(view.viewportHeight, 480);
    view = PlayerViewGeometry(1920, 1080, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(view.viewportWidth, 1920 - 2 * 168);
}

struct ScaleCase {
    int height;
    int scale;
};

class TextScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TextScaleTest, GrowsInWholeStepsWithTheWindowsHeight)
{
    EXPECT_EQ(PlayerTextScale(GetParam().height), GetParam().scale);
    EXPECT_EQ(PlayerPanelWidth(GetParam().height), 168 * GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Heights, TextScaleTest,
                         ::testing::Values(ScaleCase{200, 1}, ScaleCase{480, 1},
                                           ScaleCase{959, 1}, ScaleCase{960, 2},
                                           ScaleCase{1080, 2}, ScaleCase{1440, 3},
                                           ScaleCase{2160, 4}));

// At the far limit the whole square with its margin fits the area; the near
// limit makes a marker about 40 pixels across at 1080 pixels high.
TEST(PlayerViewTest, TheZoomRunsFromTheWholeMapToAClosePlace)
{
    for (int h : {480, 768, 1080, 2160}) {
        int w = h * 16 / 9;
        ViewGeometry view = PlayerViewGeometry(w, h, 100.0f, 0.0f, 0.0f);
        ClampPlayerView(&view);
        double scale = PixelsPerViewUnit(&view);
        // The square's 2 units and the margins fit the area's narrower side
        // exactly.
        double across = 2.0 * (1.0 + kPlayerMapMargin) * scale;
        double narrower = view.viewportWidth < view.viewportHeight ? view.viewportWidth
                                                                   : view.viewportHeight;
        EXPECT_NEAR(across, narrower, 1.0) << h;
    }
    ViewGeometry close = PlayerViewGeometry(1920, 1080, 0.01f, 0.0f, 0.0f);
    ClampPlayerView(&close);
    EXPECT_NEAR(0.02 * PixelsPerViewUnit(&close), 40.0, 0.5);
}

struct ZoomCase {
    const char* name;
    int w, h;
    float zoom, panX, panY;
    int steps;
    double x, y;  // where the pointer is
};

void PrintTo(const ZoomCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomTowardsTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTowardsTest, ThePointUnderThePointerStaysUnderIt)
{
    const ZoomCase& c = GetParam();
    ViewGeometry view = PlayerViewGeometry(c.w, c.h, c.zoom, c.panX, c.panY);
    float beforeX = 0.0f;
    float beforeY = 0.0f;
    ClientToWorld(&view, (int)c.x, (int)c.y, &beforeX, &beforeY);
    float zoomBefore = view.zoom;
    ZoomPlayerView(&view, c.steps, c.x + 0.5, c.y + 0.5);
    // Each step changes the visible size by the constant factor.
    EXPECT_NEAR(view.zoom, zoomBefore * pow(1.0 / kPlayerZoomFactor, c.steps), 1e-4);
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view, beforeX, beforeY, &x, &y);
    EXPECT_NEAR(x, c.x + 0.5, 1.0);
    EXPECT_NEAR(y, c.y + 0.5, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ZoomTowardsTest,
    ::testing::Values(ZoomCase{"InAtTheCentre", 640, 480, 3.0f, 0.0f, 0.0f, 1, 236, 240},
                      ZoomCase{"InOffCentre", 640, 480, 3.0f, 0.0f, 0.0f, 1, 100, 80},
                      ZoomCase{"InTwice", 1920, 1080, 3.5f, 0.2f, -0.1f, 2, 1200, 900},
                      ZoomCase{"OutWhenClose", 1920, 1080, 1.5f, 0.5f, 0.5f, -1, 300, 200},
                      ZoomCase{"InAtTheMapsEdge", 800, 600, 2.0f, -0.6f, 0.0f, 1, 600, 300}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

// Zooming out to the whole map never leaves it off in a corner: the pan is
// brought back so that the whole square is in view.
TEST(PlayerViewTest, ZoomingOutBringsTheWholeMapIntoView)
{
    ViewGeometry view = PlayerViewGeometry(640, 480, 1.2f, 0.95f, -0.95f);
    ClampPlayerView(&view);
    EXPECT_NEAR(view.panX, 0.95f, 1e-6);  // zoomed in: any point to the centre
    for (int i = 0; i < 10; i++) {
        ZoomPlayerView(&view, -1, 10.0, 10.0);
    }
    double scale = PixelsPerViewUnit(&view);
    double left = view.viewportWidth / 2.0 + (-1.0 + view.panX) * scale;
    double right = view.viewportWidth / 2.0 + (1.0 + view.panX) * scale;
    double top = view.viewportHeight / 2.0 - (1.0 + view.panY) * scale;
    double bottom = view.viewportHeight / 2.0 - (-1.0 + view.panY) * scale;
    EXPECT_GE(left, -0.5);
    EXPECT_LE(right, view.viewportWidth + 0.5);
    EXPECT_GE(top, -0.5);
    EXPECT_LE(bottom, view.viewportHeight + 0.5);
}

struct LimitCase {
    const char* name;
    float zoom;
    float limitX, limitY;  // within 1e-3
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PanLimitTest, LetAnyPointToTheCentreOrKeepTheMapInView)
{
    const LimitCase& c = GetParam();
    ViewGeometry view = PlayerViewGeometry(1152, 480, c.zoom, 0.0f, 0.0f);  // area 984 x 480
    float x = 0.0f;
    float y = 0.0f;
    PlayerPanLimits(&view, &x, &y);
    EXPECT_NEAR(x, c.limitX, 1e-3);
    EXPECT_NEAR(y, c.limitY, 1e-3);
}

// Half the visible height is zoom * tan 15 = 0.26795 * zoom map units; the
// area is 2.05 times as wide as high.
INSTANTIATE_TEST_SUITE_P(
    Zooms, PanLimitTest,
    ::testing::Values(LimitCase{"CloseUpBothWays", 1.5f, 1.0f, 1.0f},
                      // 0.804 high, 1.648 wide: the map fits across only.
                      LimitCase{"FitsAcrossOnly", 3.0f, 0.648f, 1.0f},
                      // 1.0718 high, 2.197 wide: it fits both ways.
                      LimitCase{"FitsBothWays", 4.0f, 1.197f, 0.0718f}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST(PlayerViewTest, MarkersAreNeverSmallerThanNinePixels)
{
    for (int h : {480, 1080, 2160}) {
        ViewGeometry far = PlayerViewGeometry(h * 4 / 3, h, 100.0f, 0.0f, 0.0f);
        ClampPlayerView(&far);
        double natural = 0.02 * PixelsPerViewUnit(&far);
        double drawn = natural * PlayerMarkerScale(&far);
        EXPECT_GE(drawn, kPlayerMarkerMinimumPixels - 1e-4) << h;
        ViewGeometry close = PlayerViewGeometry(h * 4 / 3, h, 0.01f, 0.0f, 0.0f);
        ClampPlayerView(&close);
        if (0.02 * PixelsPerViewUnit(&close) >= kPlayerMarkerMinimumPixels) {
            EXPECT_EQ(PlayerMarkerScale(&close), 1.0f) << h;  // their own size
        }
    }
}

TEST(PlayerViewTest, ADragMovesTheMapOneToOneWithThePointer)
{
    ViewGeometry view = PlayerViewGeometry(640, 480, 2.0f, 0.0f, 0.0f);
    double x0 = 0.0;
    double y0 = 0.0;
    WorldToClient(&view, 300.0f, -200.0f, &x0, &y0);
    DragPlayerView(&view, 100, -40);
    double x1 = 0.0;
    double y1 = 0.0;
    WorldToClient(&view, 300.0f, -200.0f, &x1, &y1);
    EXPECT_NEAR(x1 - x0, 100.0, 1e-3);
    EXPECT_NEAR(y1 - y0, -40.0, 1e-3);
}

struct CentreCase {
    const char* name;
    int w, h;
};

void PrintTo(const CentreCase& c, std::ostream* os)
{
    *os << c.name;
}

class CentreOnTest : public ::testing::TestWithParam<CentreCase> {};

// Any point of the map comes to the view's centre at any zoom: a close one
// is kept, a far one (the whole map, say) becomes the centring zoom.
TEST_P(CentreOnTest, AnyPointOfTheMapComesToTheCentre)
{
    const CentreCase& c = GetParam();
    ViewGeometry probe = PlayerViewGeometry(c.w, c.h, 1.0f, 0.0f, 0.0f);
    float nearZoom = PlayerNearZoom();
    float farZoom = PlayerFarZoom(&probe);
    float centring = PlayerCentringZoom(&probe);
    ASSERT_GT(centring, nearZoom);
    ASSERT_LT(centring, farZoom);
    const float points[][2] = {{0.0f, 0.0f},         {-2048.0f, 2048.0f}, {2048.0f, -2048.0f},
                               {1500.5f, 1999.25f}, {-700.0f, -10.8f}};
    for (float zoom : {nearZoom, (nearZoom + centring) / 2.0f, centring, farZoom}) {
        for (const auto& p : points) {
            ViewGeometry view = PlayerViewGeometry(c.w, c.h, zoom, 0.3f, -0.2f);
            ClampPlayerView(&view);
            ASSERT_TRUE(CentrePlayerViewOn(&view, p[0], p[1]));
            EXPECT_EQ(view.zoom, zoom > centring ? centring : zoom);
            double x = 0.0;
            double y = 0.0;
            WorldToClient(&view, p[0], p[1], &x, &y);
            EXPECT_NEAR(x, view.viewportWidth / 2.0, 0.01) << zoom << " " << p[0] << "," << p[1];
            EXPECT_NEAR(y, view.viewportHeight / 2.0, 0.01) << zoom << " " << p[0] << "," << p[1];
        }
    }
    // One step further out the map's corner could no longer be centred.
    ViewGeometry wider = PlayerViewGeometry(c.w, c.h, centring * kPlayerZoomFactor, 0.0f, 0.0f);
    float limitX = 0.0f;
    float limitY = 0.0f;
    PlayerPanLimits(&wider, &limitX, &limitY);
    EXPECT_LT(limitX < limitY ? limitX : limitY, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CentreOnTest,
    ::testing::Values(CentreCase{"Smallest", 640, 480}, CentreCase{"FullHd", 1920, 1080},
                      CentreCase{"Tall", 900, 1600}, CentreCase{"Wide", 3440, 1440}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return info.param.name; });

// A position off the map comes as near the centre as the limits allow; one
// that is no number leaves the view as it was.
TEST(PlayerViewTest, CentringKeepsTheLimitsAndRefusesNoNumber)
{
    ViewGeometry view = PlayerViewGeometry(1920, 1080, 1.5f, 0.1f, 0.1f);
    ASSERT_TRUE(CentrePlayerViewOn(&view, 1e6f, -1e6f));
    EXPECT_EQ(view.panX, -1.0f);
    EXPECT_EQ(view.panY, 1.0f);
    ViewGeometry before = PlayerViewGeometry(1920, 1080, 1.5f, 0.1f, 0.1f);
    ViewGeometry after = before;
    EXPECT_FALSE(CentrePlayerViewOn(&after, NAN, 0.0f));
    EXPECT_FALSE(CentrePlayerViewOn(&after, 0.0f, INFINITY));
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
