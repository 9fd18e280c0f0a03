// What the information layer finds for a frame: the pointer's world
// position, the package marked within ten pixels, the nearest list from the
// pin or the view's centre.
#include "guide/info_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/player_view.h"

namespace {

class InfoViewTest : public ::testing::Test {
protected:
    // At the start view one pixel is 2048 / 223.9 = 9.15 world units.
    ViewGeometry view_ = WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f);
    PackageEntry entries_[3] = {{100.0f, 0.0f, 5.0f}, {-500.0f, 500.0f, 12.0f},
                                {0.0f, -1000.0f, 20.0f}};
    PackageList list_ = {entries_, 3, 3};
    PinRecord noPin_ = {0, 0.0f, 0.0f};
};

TEST_F(InfoViewTest, MarksThePackageWithinTenPixelsOfThePointer)
{
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view_, 100.0f, 0.0f, &x, &y);
    InfoView info;
    ComputeInfoView(&view_, &list_, &noPin_, 1, (int)x + 6, (int)y, &info);
    EXPECT_EQ(info.pointerOnMap, 1);
    EXPECT_EQ(info.markedIndex, 0);
    ComputeInfoView(&view_, &list_, &noPin_, 1, (int)x + 13, (int)y, &info);
    EXPECT_EQ(info.markedIndex, -1);
}

TEST_F(InfoViewTest, ThePointerOffTheMapOrGoneMarksNothing)
{
    InfoView info;
    ComputeInfoView(&view_, &list_, &noPin_, 1, 5, 240, &info);
    EXPECT_EQ(info.pointerOnMap, 0);
    EXPECT_EQ(info.markedIndex, -1);
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view_, 100.0f, 0.0f, &x, &y);
    ComputeInfoView(&view_, &list_, &noPin_, 0, (int)x, (int)y, &info);
    EXPECT_EQ(info.pointerOnMap, 0);
    EXPECT_EQ(info.markedIndex, -1);
}

// In the player's mode zoomed in, the map lies under the side panel too,
// but what the panel covers is not shown: no position, nothing marked.
TEST_F(InfoViewTest, UnderThePlayersPanelThereIsNoMap)
{
    ViewGeometry view = PlayerViewGeometry(640, 480, 1.0f, 0.0f, 0.0f);
    ClampPlayerView(&view);
    int panelX = view.viewportX + view.viewportWidth + 10;
    float worldX = 0.0f;
    float worldY = 0.0f;
    ClientToWorld(&view, panelX, 240, &worldX, &worldY);
    PackageEntry hidden[1] = {{worldX, worldY, 5.0f}};
    PackageList list = {hidden, 1, 1};
    InfoView info;
    ComputeInfoView(&view, &list, &noPin_, 1, panelX, 240, &info);
    EXPECT_EQ(info.pointerOnMap, 0);
    EXPECT_EQ(info.markedIndex, -1);
    ComputeInfoView(&view, &list, &noPin_, 1, panelX - 30, 240, &info);
    EXPECT_EQ(info.pointerOnMap, 1);
}

TEST_F(InfoViewTest, TheListIsFromThePinOrElseTheViewsCentre)
{
    InfoView info;
    // Panned so that world (0, -1000) is at the centre.
    ViewGeometry panned = WindowViewGeometry(640, 480, 4.0f, 0.0f, 1000.0f / 2048.0f);
    ComputeInfoView(&panned, &list_, &noPin_, 0, 0, 0, &info);
    EXPECT_EQ(info.fromPin, 0);
    EXPECT_FLOAT_EQ(info.fromY, -1000.0f);
    ASSERT_EQ(info.nearCount, 3);
    EXPECT_EQ(info.nearest[0].index, 2);
    EXPECT_NEAR(info.nearest[0].distance, 0.0, 1e-3);

    PinRecord pin = {1, -500.0f, 400.0f};
    ComputeInfoView(&panned, &list_, &pin, 0, 0, 0, &info);
    EXPECT_EQ(info.fromPin, 1);
    EXPECT_EQ(info.nearest[0].index, 1);
    EXPECT_NEAR(info.nearest[0].distance, 100.0, 1e-3);
    EXPECT_EQ(info.nearest[0].compass, kCompassN);
}

// With a height filter the list and the marked package are found among the
// packages it keeps, and named by their index in the whole list.
TEST_F(InfoViewTest, TheFilterKeepsTheListToItsHeights)
{
    PinRecord pin = {1, 0.0f, 0.0f};
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view_, -500.0f, 500.0f, &x, &y);
    struct Case {
        int filter;
        std::vector<int> nearest;
        int marked;  // pointing at the middle package
    };
    const Case cases[] = {
        {0, {0, 1, 2}, 1},  // all: 100, 707, 1000 units from the pin
        {1, {0}, -1},       // low: only the first
        {2, {1}, 1},        // middle
        {3, {2}, -1},       // high
    };
    for (const Case& c : cases) {
        InfoView info;
        ComputeFilteredInfoView(&view_, &list_, c.filter, &pin, 1, (int)x, (int)y, &info);
        std::vector<int> nearest;
        for (int i = 0; i < info.nearCount; i++) {
            nearest.push_back(info.nearest[i].index);
        }
        EXPECT_EQ(nearest, c.nearest) << "filter " << c.filter;
        EXPECT_EQ(info.markedIndex, c.marked) << "filter " << c.filter;
    }
}

}  // namespace
