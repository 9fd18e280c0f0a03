// What 'P' does with the pin, as a table: put under the pointer, moved,
// taken away on the pin, beside the map, or with the pointer gone.
#include "state/pin_placement.h"

#include <gtest/gtest.h>

namespace {

struct PinCase {
    const char* name;
    PinRecord before;
    int pointerInside;
    int mouseX, mouseY;
    int set;               // after
    float x, y;            // after, when set (within a pixel's worth)
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinPlacementTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinPlacementTest, PlacesMovesOrTakesAway)
{
    const PinCase& c = GetParam();
    ViewGeometry view = WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    PinRecord after = PlacePin(&c.before, &view, c.pointerInside, c.mouseX, c.mouseY);
    EXPECT_EQ(after.set, c.set);
    if (c.set) {
        double tolerance = 2048.0 / PixelsPerViewUnit(&view);  // one pixel
        EXPECT_NEAR(after.x, c.x, tolerance);
        EXPECT_NEAR(after.y, c.y, tolerance);
    }
}

// At the start view a pixel is about 9.2 world units; (320, 240) is the
// pixel right of and below the centre, whose centre is at (+4.6, -4.6).
INSTANTIATE_TEST_SUITE_P(
    Presses, PinPlacementTest,
    ::testing::Values(
        PinCase{"PutAtTheCentre", {0, 0, 0}, 1, 320, 240, 1, 4.6f, -4.6f},
        PinCase{"MovedFarAway", {1, 1000.0f, 1000.0f}, 1, 320, 240, 1, 4.6f, -4.6f},
        PinCase{"TakenAwayOnThePin", {1, 4.6f, -4.6f}, 1, 322, 243, 0, 0, 0},
        PinCase{"MovedJustBeyondThePin", {1, 4.6f, -4.6f}, 1, 320 + 12, 240, 1, 115.0f, -4.6f},
        PinCase{"TakenAwayBesideTheMap", {1, 500.0f, 500.0f}, 1, 5, 240, 0, 0, 0},
        PinCase{"NothingPutBesideTheMap", {0, 0, 0}, 1, 5, 240, 0, 0, 0},
        PinCase{"TakenAwayWithThePointerGone", {1, 500.0f, 500.0f}, 0, 320, 240, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return info.param.name; });

}  // namespace
