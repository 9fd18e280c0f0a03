// The view record built from the frame's view geometry puts every world
// position where the frame draws it.
#include "guide/guide_view.h"

#include <gtest/gtest.h>

#include "view/player_view.h"
#include "view/view_geometry.h"

namespace {

TEST(GuideViewFrameTest, AgreesWithTheFramesProjection)
{
    const ViewGeometry frames[] = {
        WindowViewGeometry(640, 480, 4.0f, 0.0f, 0.0f),         // the classic start
        WindowViewGeometry(640, 480, 1.3f, 0.6f, -0.75f),
        PlayerViewGeometry(1920, 1080, 1.1f, -0.3f, 0.9f),
        PlayerViewGeometry(800, 1200, 3.0f, 0.01f, 0.02f),
    };
    const float points[][2] = {{0.0f, 0.0f}, {-2048.0f, 2048.0f}, {1234.5f, -987.25f},
                               {10.8f, 0.0f}};
    for (const ViewGeometry& frame : frames) {
        GuideView view = GuideViewOfFrame(&frame);
        for (const auto& p : points) {
            double frameX = 0.0;
            double frameY = 0.0;
            WorldToClient(&frame, p[0], p[1], &frameX, &frameY);
            double x = 0.0;
            double y = 0.0;
            GuideWorldToScreen(&view, p[0], p[1], &x, &y);
            EXPECT_NEAR(x, frameX, 1e-3);
            EXPECT_NEAR(y, frameY, 1e-3);
        }
    }
}

}  // namespace
