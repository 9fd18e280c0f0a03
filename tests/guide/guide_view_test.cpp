// The view in world terms and the boxes of text and markers on the screen.
#include "guide/guide_view.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GuideViewTest, TheCentreIsInTheViewportsMiddleAndYGrowsUpInTheWorld)
{
    // The fields are the world centre, pixels per unit, then the viewport's left, top, width and
    // height, so the centre lands at 10 + 400/2 = 210 and 20 + 300/2 = 170.
    GuideView view = {100.0, -50.0, 0.5, 10, 20, 400, 300};
    double x = 0.0;
    double y = 0.0;
    GuideWorldToScreen(&view, 100.0, -50.0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 210.0);
    EXPECT_DOUBLE_EQ(y, 170.0);
    // At 0.5 pixels per unit, 40 units are 20 pixels: x rises to 230 and y falls to 150, because
    // world y grows upward.
    GuideWorldToScreen(&view, 140.0, -10.0, &x, &y);  // 40 east, 40 north
    EXPECT_DOUBLE_EQ(x, 230.0);
    EXPECT_DOUBLE_EQ(y, 150.0);
    double worldX = 0.0;
    double worldY = 0.0;
    GuideScreenToWorld(&view, 230.0, 150.0, &worldX, &worldY);
    EXPECT_DOUBLE_EQ(worldX, 140.0);
    EXPECT_DOUBLE_EQ(worldY, -10.0);
}

TEST(GuideViewTest, OnlyAViewWithAFiniteScaleAndAViewportIsUsable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each view breaks one rule: a NaN or infinite centre, a scale that is zero, negative or
    // infinite, a zero width, or a negative height.
    const GuideView views[] = {
        {nan, 0.0, 1.0, 0, 0, 10, 10}, {0.0, inf, 1.0, 0, 0, 10, 10},
        {0.0, 0.0, 0.0, 0, 0, 10, 10}, {0.0, 0.0, -1.0, 0, 0, 10, 10},
        {0.0, 0.0, inf, 0, 0, 10, 10}, {0.0, 0.0, 1.0, 0, 0, 0, 10},
        {0.0, 0.0, 1.0, 0, 0, 10, -1},
    };
    for (const GuideView& view : views) {
        EXPECT_FALSE(GuideViewIsUsable(&view));
    }
    GuideView fine = {0.0, 0.0, 1.0, 0, 0, 1, 1};
    EXPECT_TRUE(GuideViewIsUsable(&fine));
}

TEST(PixelBoxTest, BoxesThatOnlyTouchDoNotOverlap)
{
    // Boxes are left, top, right, bottom; a and right meet at x 26 without overlapping, while
    // corner shares the pixel from (25, 35) to (26, 36) with a.
    PixelBox a = {10, 20, 26, 36};
    PixelBox right = {26, 20, 40, 36};
    PixelBox below = {10, 36, 26, 50};
    PixelBox inside = {12, 22, 14, 24};
    PixelBox corner = {25, 35, 30, 40};
    EXPECT_FALSE(BoxesOverlap(&a, &right));
    EXPECT_FALSE(BoxesOverlap(&a, &below));
    EXPECT_TRUE(BoxesOverlap(&a, &inside));
    EXPECT_TRUE(BoxesOverlap(&inside, &a));
    EXPECT_TRUE(BoxesOverlap(&a, &corner));
    EXPECT_TRUE(BoxInside(&inside, &a));
    EXPECT_TRUE(BoxInside(&a, &a));
    EXPECT_FALSE(BoxInside(&corner, &a));
    // Grown by one, a's right edge reaches 27, past right's left edge at 26.
    PixelBox grown = GrowBox(&a, 1);
    EXPECT_TRUE(BoxesOverlap(&grown, &right));
}

TEST(PixelBoxTest, ABoxCoversAMarkerOnlyWhereTheyShareArea)
{
    // The marker reaches its third value from its centre on each side, as a square: (8, 8) with 2
    // meets the corner (10, 10) only at a point.
    PixelBox box = {10, 10, 20, 20};
    const struct {
        ScreenMarker marker;
        bool covered;
    } cases[] = {
        {{15.0, 15.0, 1.0}, true},
        {{22.0, 15.0, 2.0}, false},  // touches the right edge
        {{21.9, 15.0, 2.0}, true},
        {{8.0, 8.0, 2.0}, false},    // touches the corner
        {{8.0, 8.0, 2.1}, true},
        {{15.0, 30.0, 5.0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoxCoversMarker(&box, &c.marker), c.covered) << c.marker.x << "," << c.marker.y;
    }
}

}  // namespace
