// The route through a list's packages: the same order as the planner gives
// for the packages that have a place, named by their indices in the list.
#include <gtest/gtest.h>
#include <math.h>

#include <limits>
#include <vector>

#include "route/route.h"
#include "savegame/package_route.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Two of the six entries have no usable place: one has a NaN x and one an infinite y. The expected
// order is PlanRoute run directly on the four placed points with the same start and closing. That
// order is then mapped back to list indices.
TEST(PackageRouteTest, PackagesWithoutAPlaceAreLeftOutAndTheRestKeepThePlannersOrder)
{
    std::vector<PackageEntry> entries = {
        {100, 0, 1}, {kNaN, 5, 1}, {-300, 40, 12}, {0, kInf, 20}, {20, -500, 3}, {700, 700, 16},
    };
    PackageList list = {entries.data(), (int)entries.size(), (int)entries.size()};
    const struct {
        PackageRouteRequest request;
    } cases[] = {
        {{0, 0, 0, 0, NULL}},
        {{1, 250, -100, 0, NULL}},
        {{1, -1000, 1000, 1, NULL}},
        {{0, 0, 0, 1, NULL}},
    };
    // List indices of the entries with both coordinates finite, in list order, so PlanRoute's
    // point k is entry placed[k].
    std::vector<int> placed = {0, 2, 4, 5};
    std::vector<RoutePoint> points;
    for (int i : placed) {
        points.push_back(RoutePoint{entries[(size_t)i].x, entries[(size_t)i].y});
    }
    for (const auto& c : cases) {
        // -7 fills every slot, so a write past count shows.
        std::vector<int> order(entries.size(), -7);
        int count = -1;
        ASSERT_TRUE(PlanPackageRoute(&list, &c.request, order.data(), &count));
        ASSERT_EQ(count, 4);
        RouteRequest direct = {};
        direct.points = points.data();
        direct.count = (int)points.size();
        direct.hasStart = c.request.hasStart;
        direct.start = RoutePoint{c.request.startX, c.request.startY};
        direct.closed = c.request.closed;
        std::vector<int> expected(points.size());
        ASSERT_EQ(PlanRoute(&direct, expected.data()), kRoutePlanned);
        for (int k = 0; k < count; k++) {
            // expected[k] indexes the four points; placed turns it into the list index the package
            // route must hold.
            EXPECT_EQ(order[(size_t)k], placed[(size_t)expected[(size_t)k]]) << k;
        }
        EXPECT_EQ(order[4], -7);  // nothing written past the route
    }
}

// An empty list still plans, with count 0. A start with a NaN coordinate fails the plan, sets
// count to 0 and leaves order untouched.
TEST(PackageRouteTest, AnEmptyListIsAnEmptyRouteAndABadStartNone)
{
    PackageList empty = {NULL, 0, 0};
    PackageRouteRequest request = {1, 5, 5, 0, NULL};
    int order[1] = {-7};
    int count = -1;
    EXPECT_TRUE(PlanPackageRoute(&empty, &request, order, &count));
    EXPECT_EQ(count, 0);
    PackageEntry one = {1, 1, 1};
    PackageList list = {&one, 1, 1};
    PackageRouteRequest bad = {1, kNaN, 0, 0, NULL};
    EXPECT_FALSE(PlanPackageRoute(&list, &bad, order, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(order[0], -7);
}

}  // namespace
