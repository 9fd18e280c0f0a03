// Where a new window goes: the classic start, or in the player's mode the
// place it was left, moved back onto the screens that exist now.
#include "shell/window_place.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: whether the player's mode is on, the place kept from before (its first
// field says whether one was kept, as NothingKept shows), and the place PlaceNewWindow must give.
struct PlaceCase {
    const char* name;
    int playerMode;
    WindowPlace kept;
    NewWindowPlace expected;
};

// GoogleTest calls this to print a parameter, so a failing case is reported by its name rather
// than as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Two screens side by side: 1920 x 1080 and, to its left, 1280 x 1024.
const RECT kScreens = {-1280, 0, 1920, 1080};

TEST_P(WindowPlaceTest, IsTheKeptPlaceOnTheScreensOrTheClassicStart)
{
    // The classic start is (0, 0) at the 640 x 480 passed here; ClassicIgnoresAKeptPlace expects
    // it even with a kept place that was maximised.
    NewWindowPlace place = PlaceNewWindow(&GetParam().kept, GetParam().playerMode, 640, 480,
                                          &kScreens);
    const NewWindowPlace& e = GetParam().expected;
    EXPECT_EQ(place.x, e.x);
    EXPECT_EQ(place.y, e.y);
    EXPECT_EQ(place.clientWidth, e.clientWidth);
    EXPECT_EQ(place.clientHeight, e.clientHeight);
    EXPECT_EQ(place.maximised, e.maximised);
}

// The bounds span both screens, 3200 x 1080 from x = -1280: a window off the right edge is pulled
// back so 64 pixels stay on (2500 becomes 1920 - 64), one above is put at the top, one larger is
// cut to the bounds' size, and each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlaceTest,
    ::testing::Values(
        PlaceCase{"ClassicIgnoresAKeptPlace", 0, {1, 300, 200, 1000, 700, 1, 0, 0, 0, 0},
                  {0, 0, 640, 480, 0}},
        PlaceCase{"NothingKept", 1, {0, 300, 200, 1000, 700, 0, 0, 0, 0, 0}, {0, 0, 640, 480, 0}},
        PlaceCase{"KeptAsItWas", 1, {1, 300, 200, 1000, 700, 0, 0, 0, 0, 0},
                  {300, 200, 1000, 700, 0}},
        PlaceCase{"OnTheLeftScreen", 1, {1, -1200, 100, 800, 600, 0, 0, 0, 0, 0},
                  {-1200, 100, 800, 600, 0}},
        PlaceCase{"AScreenUnplugged", 1, {1, 2500, 100, 800, 600, 0, 0, 0, 0, 0},
                  {1920 - 64, 100, 800, 600, 0}},
        PlaceCase{"AboveTheScreens", 1, {1, 100, -500, 800, 600, 0, 0, 0, 0, 0},
                  {100, 0, 800, 600, 0}},
        PlaceCase{"LargerThanTheScreens", 1, {1, 0, 0, 5000, 3000, 0, 0, 0, 0, 0},
                  {0, 0, 3200, 1080, 0}},
        PlaceCase{"Maximised", 1, {1, 300, 200, 1000, 700, 1, 0, 0, 0, 0},
                  {300, 200, 1000, 700, 1}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace
