// The scale bar: a round length between about 80 and 200 pixels, its text,
// and its place inside the viewport.
#include "guide/scale_bar.h"

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LengthCase {
    double pixelsPerUnit;
    int length;
};

TEST(ScaleBarLengthTest, TheLongestRoundLengthWithinTwoHundredPixels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LengthCase cases[] = {
        {1.0, 200},     // 200 pixels exactly
        {1.01, 100},    // 200 would be 202
        {0.39, 500},    // 195
        {0.41, 200},    // 82: 500 would be 205
        {0.1, 2000},    // 200
        {0.05, 2000},   // 100
        {0.01, 2000},   // 20: nothing longer on a map 4096 across
        {45.0, 2},      // 90
        {250.0, 1},     // 250: nothing shorter than the unit
        {0.0, 0},
        {-2.0, 0},
        {nan, 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(ScaleBarLength(c.pixelsPerUnit), c.length) << c.pixelsPerUnit;
    }
}

bool IsRound(int length)
{
    while (length % 10 == 0) {
        length /= 10;
    }
    return length == 1 || length == 2 || length == 5;
}

TEST(ScaleBarLengthTest, AlwaysBetweenEightyAndTwoHundredPixels)
{
    // From a bar of 2000 at 80 pixels to one unit at 200.
    for (double ppu = 0.04; ppu <= 200.0; ppu *= 1.003) {
        int length = ScaleBarLength(ppu);
        EXPECT_TRUE(IsRound(length)) << length;
        EXPECT_GE(length * ppu, 80.0) << ppu;
        EXPECT_LE(length * ppu, 200.0) << ppu;
    }
}

struct LayoutCase {
    const char* name;
    int x, y, width, height;
    double ppu;
    int scale;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScaleBarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The bar stands in the viewport's bottom right corner, as long on the
// screen as its length says, its text centred above it.
TEST_P(ScaleBarLayoutTest, StandsInTheBottomRightCornerWithItsLength)
{
    const LayoutCase& c = GetParam();
    GuideView view = {123.0, -456.0, c.ppu, c.x, c.y, c.width, c.height};
    ScaleBar bar;
    LayOutScaleBar(&view, c.scale, &bar);
    ASSERT_EQ(bar.length, ScaleBarLength(c.ppu));
    EXPECT_NEAR(bar.barRight - bar.barLeft, bar.length * c.ppu, 0.5);
    EXPECT_DOUBLE_EQ(bar.pixels, bar.length * c.ppu);
    char text[16];
    snprintf(text, sizeof text, "%d", bar.length);
    EXPECT_STREQ(bar.text, text);
    PixelBox viewport = ViewportBox(&view);
    EXPECT_TRUE(BoxInside(&bar.box, &viewport));
    EXPECT_EQ(bar.barRight, c.x + c.width - 8 * c.scale);
    EXPECT_EQ(bar.barY, c.y + c.height - 8 * c.scale);
    // The text and the ticks inside the box, the text above the ticks.
    int textWidth = (int)strlen(bar.text) * 16 * c.scale;
    PixelBox textBox = {bar.textX, bar.textY, bar.textX + textWidth, bar.textY + 16 * c.scale};
    EXPECT_TRUE(BoxInside(&textBox, &bar.box));
    EXPECT_LE(textBox.bottom, bar.barY - bar.tick);
    EXPECT_NEAR(bar.textX + textWidth / 2.0, (bar.barLeft + bar.barRight) / 2.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ScaleBarLayoutTest,
    ::testing::Values(LayoutCase{"PlayerSmallest", 0, 0, 472, 480, 0.11, 1},
                      LayoutCase{"Classic", 0, 0, 640, 480, 0.437, 1},
                      LayoutCase{"PlayerFullHd", 0, 0, 1584, 1080, 0.98, 2},
                      LayoutCase{"OffsetViewport", 40, 30, 800, 600, 0.3, 1},
                      LayoutCase{"Player4k", 0, 0, 3168, 2160, 2.0, 4}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ScaleBarLayoutTest, NoBarWhereItCannotStand)
{
    ScaleBar bar;
    GuideView tiny = {0.0, 0.0, 1.0, 0, 0, 150, 400};  // the bar needs 216 pixels
    LayOutScaleBar(&tiny, 1, &bar);
    EXPECT_EQ(bar.length, 0);
    GuideView flat = {0.0, 0.0, 1.0, 0, 0, 600, 30};
    LayOutScaleBar(&flat, 1, &bar);
    EXPECT_EQ(bar.length, 0);
    GuideView broken = {0.0, 0.0, 0.0, 0, 0, 600, 400};
    LayOutScaleBar(&broken, 1, &bar);
    EXPECT_EQ(bar.length, 0);
    GuideView fine = {0.0, 0.0, 1.0, 0, 0, 600, 400};
    LayOutScaleBar(&fine, 0, &bar);
    EXPECT_EQ(bar.length, 0);
    LayOutScaleBar(&fine, kMaxTextScale + 1, &bar);
    EXPECT_EQ(bar.length, 0);
    LayOutScaleBar(&fine, 1, &bar);
    EXPECT_EQ(bar.length, 200);
}

}  // namespace
