// The viewer's route: planned from the pin through every package with a
// place on the map, and carried through reloads: collected packages leave it
// and the rest keep their order, packages that appear make a new plan.
#include "shell/viewer_route.h"

#include <math.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

PackageList ListOf(std::vector<PackageEntry>* entries)
{
    PackageList list = {entries->data(), (int)entries->size(), (int)entries->size()};
    return list;
}

class ViewerRouteTest : public ::testing::Test {
protected:
    void TearDown() override { ForgetRoute(&route_); }

    std::vector<int> Order() const
    {
        return std::vector<int>(route_.order, route_.order + route_.count);
    }

    // As the window procedure does on a reload: one comparison, then the
    // route carried through it.
    void Reload(const PackageList* before, const PackageList* after)
    {
        PackageDiff diff;
        ASSERT_TRUE(ComparePackages(before, after, &diff));
        CarryRouteThroughReload(&route_, &diff, after, &pin_);
        FreePackageDiff(&diff);
    }

    RouteRecord route_ = {1, NULL, 0};
    PinRecord pin_ = {0, 0.0f, 0.0f};
};

TEST_F(ViewerRouteTest, FromThePinItWalksOutAlongTheLineAndSkipsPackagesWithNoPlace)
{
    // In file order scattered; along the line from the pin the order is
    // plain. A package with no place on the map cannot be walked to.
    std::vector<PackageEntry> entries = {{300, 0, 1}, {100, 0, 1},     {NAN, 5, 1},
                                         {400, 0, 1}, {200, 0, 1},     {INFINITY, 0, 1},
                                         {500, 0, 1}};
    PackageList list = ListOf(&entries);
    pin_ = PinRecord{1, 0.0f, 0.0f};
    ASSERT_TRUE(PlanViewerRoute(&route_, &list, &pin_));
    EXPECT_EQ(Order(), (std::vector<int>{1, 4, 0, 3, 6}));

    // The pin at the other end turns it round.
    pin_ = PinRecord{1, 900.0f, 0.0f};
    ASSERT_TRUE(PlanViewerRoute(&route_, &list, &pin_));
    EXPECT_EQ(Order(), (std::vector<int>{6, 3, 0, 4, 1}));
}

TEST_F(ViewerRouteTest, WithoutAPinItIsTheShortestOpenPath)
{
    // On a line, the shortest open path runs from one end to the other.
    std::vector<PackageEntry> entries = {{20, 0, 1}, {0, 0, 1}, {30, 0, 1}, {10, 0, 1}};
    PackageList list = ListOf(&entries);
    ASSERT_TRUE(PlanViewerRoute(&route_, &list, &pin_));
    std::vector<int> order = Order();
    if (order.front() != 1) {
        std::reverse(order.begin(), order.end());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(ViewerRouteTest, NoPackagesIsAnEmptyRoute)
{
    PackageList list = {NULL, 0, 0};
    pin_ = PinRecord{1, 5.0f, 5.0f};
    ASSERT_TRUE(PlanViewerRoute(&route_, &list, &pin_));
    EXPECT_EQ(route_.count, 0);
}

// A route whose order no plan would give (a zigzag), so that a new plan
// shows: the reload must keep it, minus what was collected.
class CarryRouteTest : public ViewerRouteTest {
protected:
    void SetUp() override
    {
        route_.order = (int*)malloc(5 * sizeof(int));
        const int zigzag[5] = {4, 0, 3, 1, 2};
        for (int i = 0; i < 5; i++) {
            route_.order[i] = zigzag[i];
        }
        route_.count = 5;
    }

    std::vector<PackageEntry> before_ = {{0, 0, 1}, {100, 0, 1}, {200, 0, 1}, {300, 0, 1},
                                         {400, 0, 1}};
};

TEST_F(CarryRouteTest, CollectedStopsLeaveAndTheRestKeepTheirOrder)
{
    // Two collected, and the file's order of the rest changed as well: the
    // route names the packages of the new list.
    std::vector<PackageEntry> after = {{400, 0, 1}, {200, 0, 1}, {0, 0, 1}};
    PackageList a = ListOf(&before_);
    PackageList b = ListOf(&after);
    Reload(&a, &b);
    // 4, 0, 2 of the old list in their old order, as indices into the new.
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1}));

    // Nothing collected: nothing changes.
    Reload(&b, &b);
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1}));
}

TEST_F(CarryRouteTest, APackageThatAppearsMakesANewPlan)
{
    // One collected and one new at once: planned anew, along the line.
    std::vector<PackageEntry> after = {{0, 0, 1}, {100, 0, 1}, {200, 0, 1}, {400, 0, 1},
                                       {500, 0, 1}};
    PackageList a = ListOf(&before_);
    PackageList b = ListOf(&after);
    pin_ = PinRecord{1, -50.0f, 0.0f};
    Reload(&a, &b);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CarryRouteTest, EverythingCollectedLeavesAnEmptyRoute)
{
    std::vector<PackageEntry> after;
    PackageList a = ListOf(&before_);
    PackageList b = ListOf(&after);
    Reload(&a, &b);
    EXPECT_EQ(route_.count, 0);
    EXPECT_TRUE(route_.on);
}

}  // namespace
