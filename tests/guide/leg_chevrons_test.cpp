// The direction of a leg: chevrons spaced along it, pointing the way, clear
// of the markers at its ends, only where they are in view.
#include "guide/leg_chevrons.h"

#include <math.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

const PixelBox kWindow = {0, 0, 640, 480};

std::vector<Chevron> Place(const ScreenLeg& leg, double spacing, double half,
                           const PixelBox& clip = kWindow)
{
    std::vector<Chevron> out(64);
    int count = PlaceLegChevrons(&leg, spacing, half, &clip, out.data(), (int)out.size());
    EXPECT_LE(count, (int)out.size());
    out.resize(count < (int)out.size() ? count : out.size());
    return out;
}

struct DirectionCase {
    const char* name;
    ScreenLeg leg;
    double angle;
};

void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

// A leg of 200 pixels with 10 clear at each end and chevrons 5 long each
// way: 170 pixels hold five chevrons 40 apart, centred on the leg.
TEST_P(DirectionTest, ChevronsPointTheWayAndAreCentredOnTheLeg)
{
    const DirectionCase& c = GetParam();
    std::vector<Chevron> chevrons = Place(c.leg, 40.0, 5.0);
    ASSERT_EQ(chevrons.size(), 5u);
    double dx = c.leg.toX - c.leg.fromX;
    double dy = c.leg.toY - c.leg.fromY;
    double length = sqrt(dx * dx + dy * dy);
    const double along[5] = {20.0, 60.0, 100.0, 140.0, 180.0};
    for (int i = 0; i < 5; i++) {
        EXPECT_NEAR(chevrons[i].x, c.leg.fromX + dx * along[i] / length, 1e-9) << i;
        EXPECT_NEAR(chevrons[i].y, c.leg.fromY + dy * along[i] / length, 1e-9) << i;
        EXPECT_NEAR(chevrons[i].angleDegrees, c.angle, 1e-9);
        EXPECT_NEAR(chevrons[i].dirX, dx / length, 1e-12);
        EXPECT_NEAR(chevrons[i].dirY, dy / length, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Legs, DirectionTest,
    ::testing::Values(DirectionCase{"Right", {100, 200, 300, 200, 10, 10}, 0.0},
                      DirectionCase{"DownTheScreen", {300, 50, 300, 250, 10, 10}, 90.0},
                      DirectionCase{"UpTheScreen", {300, 250, 300, 50, 10, 10}, -90.0},
                      DirectionCase{"Left", {400, 100, 200, 100, 10, 10}, 180.0},
                      DirectionCase{"RightAndUp", {200, 300, 200 + 120, 300 - 160, 10, 10},
                                    -53.13010235415598}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

struct LengthCase {
    const char* name;
    double length;
    double fromClear;
    double toClear;
    int count;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class LegLengthTest : public ::testing::TestWithParam<LengthCase> {};

// Spacing 30, chevrons 4 long each way: none on a leg too short, and never
// one within its length of a marker at either end.
TEST_P(LegLengthTest, NoneTooShortAndNoneInsideTheMarkersAtTheEnds)
{
    const LengthCase& c = GetParam();
    ScreenLeg leg = {50.0, 50.0, 50.0 + c.length * 0.6, 50.0 + c.length * 0.8, c.fromClear,
                     c.toClear};
    std::vector<Chevron> chevrons = Place(leg, 30.0, 4.0);
    ASSERT_EQ((int)chevrons.size(), c.count);
    for (const Chevron& chevron : chevrons) {
        double fromStart = hypot(chevron.x - leg.fromX, chevron.y - leg.fromY);
        double fromEnd = hypot(chevron.x - leg.toX, chevron.y - leg.toY);
        EXPECT_GE(fromStart, c.fromClear + 4.0 - 1e-9);
        EXPECT_GE(fromEnd, c.toClear + 4.0 - 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Legs, LegLengthTest,
    ::testing::Values(LengthCase{"Nothing", 0.0, 0.0, 0.0, 0},
                      LengthCase{"ShorterThanTheMarkers", 20.0, 10.0, 10.0, 0},
                      LengthCase{"RoomForHalfAChevron", 24.0, 10.0, 10.0, 0},
                      LengthCase{"RoomForOneExactly", 28.0, 10.0, 10.0, 1},
                      LengthCase{"OneBelowTheSpacing", 57.0, 10.0, 10.0, 1},
                      LengthCase{"TwoAtTheSpacing", 58.0, 10.0, 10.0, 2},
                      LengthCase{"UnequalEnds", 200.0, 40.0, 6.0, 5},
                      LengthCase{"NoClearance", 100.0, 0.0, 0.0, 4}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// A leg far longer than the window: only the chevrons in view, at the very
// places the whole leg has them, so they stay put on the map as it moves.
TEST(LegChevronsTest, OnlyThoseInViewAtTheirPlacesOnTheWholeLeg)
{
    ScreenLeg leg = {-5000.0, 240.0, 5000.0, 240.0, 6.0, 6.0};
    PixelBox everything = {-10000, -10000, 10000, 10000};
    std::vector<Chevron> out(1000);
    int all = PlaceLegChevrons(&leg, 48.0, 5.0, &everything, out.data(), 1000);
    ASSERT_GT(all, 200);
    std::vector<Chevron> visible = Place(leg, 48.0, 5.0);
    ASSERT_GT(visible.size(), 10u);
    EXPECT_LE(visible.size(), 640u / 48u + 2u);
    for (const Chevron& chevron : visible) {
        EXPECT_GE(chevron.x, -5.0);
        EXPECT_LE(chevron.x, 645.0);
        bool onTheWholeLeg = false;
        for (int i = 0; i < all; i++) {
            onTheWholeLeg |= fabs(out[i].x - chevron.x) < 1e-6;
        }
        EXPECT_TRUE(onTheWholeLeg) << chevron.x;
    }
    // A leg wholly outside the window has none there.
    ScreenLeg above = {0.0, -100.0, 640.0, -100.0, 6.0, 6.0};
    EXPECT_EQ(Place(above, 48.0, 5.0).size(), 0u);
}

TEST(LegChevronsTest, TellsHowManyWhenTheRoomGivenIsShort)
{
    ScreenLeg leg = {0.0, 100.0, 600.0, 100.0, 0.0, 0.0};
    Chevron out[3];
    EXPECT_EQ(PlaceLegChevrons(&leg, 20.0, 2.0, &kWindow, out, 3), 30);
    EXPECT_NEAR(out[0].x, 2.0 + (596.0 - 29 * 20.0) / 2.0, 1e-9);
    EXPECT_NEAR(out[2].x, out[0].x + 40.0, 1e-9);
}

TEST(LegChevronsTest, NoneForWhatIsNoLeg)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ScreenLeg legs[] = {
        {nan, 0.0, 300.0, 0.0, 5.0, 5.0},
        {0.0, 0.0, inf, 0.0, 5.0, 5.0},
        {0.0, 100.0, 300.0, 100.0, -5.0, 5.0},
        {0.0, 100.0, 300.0, 100.0, 5.0, nan},
        {0.0, 100.0, 2e7, 100.0, 5.0, 5.0},  // longer than any view shows
    };
    Chevron out[16];
    for (const ScreenLeg& leg : legs) {
        EXPECT_EQ(PlaceLegChevrons(&leg, 40.0, 4.0, &kWindow, out, 16), 0);
    }
    ScreenLeg fine = {0.0, 100.0, 300.0, 100.0, 5.0, 5.0};
    EXPECT_EQ(PlaceLegChevrons(&fine, 0.5, 4.0, &kWindow, out, 16), 0);
    EXPECT_EQ(PlaceLegChevrons(&fine, 40.0, -1.0, &kWindow, out, 16), 0);
    EXPECT_EQ(PlaceLegChevrons(&fine, nan, 4.0, &kWindow, out, 16), 0);
    EXPECT_EQ(PlaceLegChevrons(&fine, 40.0, 4.0, &kWindow, out, 16), 8);  // 282 pixels
}

// The arrowhead: its tip ahead of the centre the way the leg goes, its
// wings behind, one to each side.
TEST(LegChevronsTest, TheArrowheadPointsAlongTheLeg)
{
    Chevron chevron = {100.0, 50.0, 0.6, 0.8, 53.13010235415598};
    double corners[6];
    ChevronCorners(&chevron, 5.0, 3.0, corners);
    EXPECT_NEAR(corners[2], 103.0, 1e-12);  // tip
    EXPECT_NEAR(corners[3], 54.0, 1e-12);
    // Wings: 5 back along the leg, 3 across it either way.
    EXPECT_NEAR(corners[0], 97.0 - 2.4, 1e-12);
    EXPECT_NEAR(corners[1], 46.0 + 1.8, 1e-12);
    EXPECT_NEAR(corners[4], 97.0 + 2.4, 1e-12);
    EXPECT_NEAR(corners[5], 46.0 - 1.8, 1e-12);
}

}  // namespace
