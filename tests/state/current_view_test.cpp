// Taking the view to a package: '1' to '5' to the nearest ones, 'N' to the
// route's next stop; in the player's mode centred, in the classic view by
// the pan within its limits.
#include "state/current_view.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "state/viewer_state.h"
#include "view/player_view.h"

namespace {

// Three packages around a pin at the origin, with the layer on, so that every test starts where
// CentreViewOnNearest has something to go to.
class CentreViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting first frees any list left in g_state and gives start values for the zoom and
        // the pan that the tests compare against.
        ResetViewerState();
        g_state.clientWidth = 800;
        g_state.clientHeight = 600;
        // Low, middle and high, 100, 500 and 1500 units from the origin.
        const PackageEntry entries[] = {
            {100.0f, 0.0f, 5.0f}, {0.0f, -500.0f, 12.0f}, {-1500.0f, 0.0f, 20.0f}};
        // Allocated with malloc because the reset in TearDown frees the list it finds in g_state.
        g_state.packages.entries = (PackageEntry*)malloc(sizeof entries);
        memcpy(g_state.packages.entries, entries, sizeof entries);
        g_state.packages.packageCount = 3;
        g_state.packages.capacity = 3;
        g_state.pin = PinRecord{1, 0.0f, 0.0f};
        // Without the layer on, CentreViewOnNearest refuses, as NothingWithoutTheLayerOrTheRoute
        // shows.
        g_state.info.on = 1;
    }
    void TearDown() override { ResetViewerState(); }

    // The world position at the middle of the current view.
    void ViewCentre(float* x, float* y)
    {
        ViewGeometry view = CurrentViewGeometry(&g_state);
        ViewCentreInWorld(&view, x, y);
    }
};

TEST_F(CentreViewTest, InThePlayersModeThePackageComesToTheMiddle)
{
    g_state.player.on = 1;
    ViewGeometry start = CurrentViewGeometry(&g_state);
    g_state.zoom = PlayerCentringZoom(&start);  // close enough to centre anything
    float zoom = g_state.zoom;
    const struct {
        int rank;
        float x, y;
    } cases[] = {{1, 100.0f, 0.0f}, {2, 0.0f, -500.0f}, {3, -1500.0f, 0.0f}};
    // Ranks count out from the pin by distance: 1 is the package 100 units away, 3 the one 1500
    // away.
    for (const auto& c : cases) {
        ASSERT_TRUE(CentreViewOnNearest(&g_state, c.rank)) << c.rank;
        float x = 0.0f;
        float y = 0.0f;
        ViewCentre(&x, &y);
        EXPECT_NEAR(x, c.x, 0.01f) << c.rank;
        EXPECT_NEAR(y, c.y, 0.01f) << c.rank;
        EXPECT_EQ(g_state.zoom, zoom) << "the zoom is kept";
    }
}

TEST_F(CentreViewTest, TheListFollowsTheHeightFilter)
{
    g_state.player.on = 1;
    // The filter leaves only the package of height 20, so rank 1 is the one at (-1500, 0) and rank
    // 2 does not exist.
    g_state.heightFilter = 3;  // high: the third package is the nearest
    ASSERT_TRUE(CentreViewOnNearest(&g_state, 1));
    float x = 0.0f;
    float y = 0.0f;
    ViewCentre(&x, &y);
    EXPECT_NEAR(x, -1500.0f, 0.01f);
    EXPECT_FALSE(CentreViewOnNearest(&g_state, 2)) << "one package is high";
}

TEST_F(CentreViewTest, TheClassicViewPansWithinItsLimitsAndKeepsItsZoom)
{
    float zoom = g_state.zoom;
    // The classic pan is the world position over 2048 with its sign turned: 1024 gives -0.5 and
    // -512 gives 0.25.
    ASSERT_TRUE(CentreViewOn(&g_state, 1024.0f, -512.0f));
    EXPECT_FLOAT_EQ(g_state.panX, -0.5f);
    EXPECT_FLOAT_EQ(g_state.panY, 0.25f);
    // Unclamped this would be 2000 / 2048; it comes out at kPanLimit instead.
    ASSERT_TRUE(CentreViewOn(&g_state, -2000.0f, 0.0f));
    EXPECT_FLOAT_EQ(g_state.panX, kPanLimit);
    EXPECT_EQ(g_state.zoom, zoom);
    EXPECT_FALSE(CentreViewOn(&g_state, NAN, 0.0f));
    EXPECT_FLOAT_EQ(g_state.panX, kPanLimit) << "nothing changes";
}

TEST_F(CentreViewTest, NothingWithoutTheLayerOrTheRoute)
{
    g_state.info.on = 0;
    EXPECT_FALSE(CentreViewOnNearest(&g_state, 1));
    g_state.info.on = 1;
    // Ranks outside 1 to 5 are refused, and the pan stays at its start.
    EXPECT_FALSE(CentreViewOnNearest(&g_state, 0));
    EXPECT_FALSE(CentreViewOnNearest(&g_state, 6));
    EXPECT_FALSE(CentreViewOnNextStop(&g_state)) << "no route";
    EXPECT_EQ(g_state.panX, 0.0f);
    EXPECT_EQ(g_state.panY, 0.0f);
}

TEST_F(CentreViewTest, NTakesTheViewToTheRoutesNextStop)
{
    // With nothing passed yet, the next stop is order[0], package 1 at (0, -500), and by the
    // classic rule the pan becomes (0, 500 / 2048).
    g_state.route.on = 1;
    g_state.route.order = (int*)malloc(2 * sizeof(int));
    g_state.route.order[0] = 1;
    g_state.route.order[1] = 2;
    g_state.route.count = 2;
    ASSERT_TRUE(CentreViewOnNextStop(&g_state));
    EXPECT_FLOAT_EQ(g_state.panX, 0.0f);
    EXPECT_FLOAT_EQ(g_state.panY, 500.0f / 2048.0f);
}

}  // namespace
