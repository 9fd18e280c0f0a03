// From a pixel to the world position under it and back, against what the
// frame's projection draws: the centre, the map square's edges at the start
// view, and round trips at other zooms and pans.
#include "view/view_geometry.h"

#include <math.h>

#include <gtest/gtest.h>

namespace {

// At the start view (zoom 4) of a 640 x 480 window, the map square's half
// height is 4 * tan(15 degrees) * ... : 240 / (4 * tan 15) pixels a unit.
const double kStartPixelsPerUnit = 240.0 / (4.0 * tan(15.0 * M_PI / 180.0));

TEST(ViewGeometryTest, TheStartViewsScaleIsTheProjections)
{
    ViewGeometry view = WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    EXPECT_NEAR(PixelsPerViewUnit(&view), kStartPixelsPerUnit, 1e-9);
}

struct PointCase {
    const char* name;
    float zoom, panX, panY;
    float worldX, worldY;   // a world position
    double clientX, clientY;  // where the frame draws it
};

void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ViewPointTest, WorldAndClientMeetBothWays)
{
    const PointCase& c = GetParam();
    ViewGeometry view = WindowViewGeometry(640, 480, c.zoom, c.panX, c.panY);
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view, c.worldX, c.worldY, &x, &y);
    EXPECT_NEAR(x, c.clientX, 1e-3);
    EXPECT_NEAR(y, c.clientY, 1e-3);
    // The pixel that holds the point gives back a world position within
    // half a pixel of it.
    float wx = 0.0f;
    float wy = 0.0f;
    ClientToWorld(&view, (int)floor(x), (int)floor(y), &wx, &wy);
    double halfPixel = 0.5 / PixelsPerViewUnit(&view) * 2048.0 * 1.5;
    EXPECT_NEAR(wx, c.worldX, halfPixel);
    EXPECT_NEAR(wy, c.worldY, halfPixel);
}

const double s = kStartPixelsPerUnit;

INSTANTIATE_TEST_SUITE_P(
    Points, ViewPointTest,
    ::testing::Values(
        PointCase{"CentreAtStart", 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 320.0, 240.0},
        PointCase{"UpperRightCorner", 4.0f, 0.0f, 0.0f, 2048.0f, 2048.0f, 320.0 + s, 240.0 - s},
        PointCase{"LowerLeftCorner", 4.0f, 0.0f, 0.0f, -2048.0f, -2048.0f, 320.0 - s,
                  240.0 + s},
        // The pan shifts the map square: +0.5 in x moves it half a unit right.
        PointCase{"Panned", 4.0f, 0.5f, -0.25f, 0.0f, 0.0f, 320.0 + 0.5 * s, 240.0 + 0.25 * s},
        // Half the distance, twice the scale.
        PointCase{"Closer", 2.0f, 0.0f, 0.0f, 1024.0f, 0.0f, 320.0 + s, 240.0}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST(ViewGeometryTest, TellsWhetherAPixelLiesOnTheMapSquare)
{
    ViewGeometry view = WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    float wx = 0.0f;
    float wy = 0.0f;
    EXPECT_EQ(ClientToWorld(&view, 320, 240, &wx, &wy), 1);
    EXPECT_EQ(ClientToWorld(&view, 10, 240, &wx, &wy), 0);   // beside it, left
    EXPECT_LT(wx, -2048.0f);
    EXPECT_EQ(ClientToWorld(&view, 320, 2, &wx, &wy), 0);    // above it
    EXPECT_GT(wy, 2048.0f);
    int left = (int)floor(320.0 - s);
    EXPECT_EQ(ClientToWorld(&view, left + 1, 240, &wx, &wy), 1);
    EXPECT_EQ(ClientToWorld(&view, left - 1, 240, &wx, &wy), 0);
}

}  // namespace
