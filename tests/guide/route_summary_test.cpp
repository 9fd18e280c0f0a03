// What the panel says of the route: the length left is walked from the pin
// through the stops in their order; the next stop is measured from the
// point the panel measures from.
#include "guide/route_summary.h"

#include <gtest/gtest.h>

namespace {

PackageEntry kStops[] = {{300.0f, 400.0f, 5.0f}, {0.0f, 100.0f, 12.0f}, {0.0f, -200.0f, 20.0f}};
const PackageList kList = {kStops, 3, 3};

TEST(RouteSummaryTest, TheLengthLeftRunsFromThePinThroughTheStopsInOrder)
{
    const int order[] = {1, 0, 2};
    PinRecord pin = {1, 0.0f, 0.0f};
    RouteSummary summary;
    SummariseRoute(order, 3, &kList, &pin, 0.0f, 0.0f, &summary);
    EXPECT_EQ(summary.stops, 3);
    // 100 to the first, then 300 * sqrt(2) and sqrt(300^2 + 600^2).
    EXPECT_NEAR(summary.left, 100.0 + 424.2640687 + 670.8203932, 1e-4);
    EXPECT_NEAR(summary.nextDistance, 100.0, 1e-9);
    EXPECT_EQ(summary.nextCompass, kCompassN);

    // Without a pin the route starts at its first stop; the next stop is
    // measured from the view's centre.
    PinRecord none = {0, 0.0f, 0.0f};
    SummariseRoute(order, 3, &kList, &none, 0.0f, 200.0f, &summary);
    EXPECT_NEAR(summary.left, 424.2640687 + 670.8203932, 1e-4);
    EXPECT_NEAR(summary.nextDistance, 100.0, 1e-9);
    EXPECT_EQ(summary.nextCompass, kCompassS);
}

TEST(RouteSummaryTest, AnEmptyRouteIsDone)
{
    PinRecord pin = {1, 5.0f, 5.0f};
    RouteSummary summary;
    SummariseRoute(NULL, 0, &kList, &pin, 0.0f, 0.0f, &summary);
    EXPECT_EQ(summary.stops, 0);
    EXPECT_EQ(summary.left, 0.0);
}

}  // namespace
