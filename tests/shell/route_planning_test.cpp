// The viewer's route: planned off the window's thread from the pin through
// every package with a place on the map, the newest plan shown; carried
// through reloads: collected packages leave it and the rest keep their
// order, packages that appear make a new plan.
#include "shell/route_planning.h"

#include <SDL.h>
#include <math.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/viewer_messages.h"

namespace {

PackageList ListOf(std::vector<PackageEntry>* entries)
{
    PackageList list = {entries->data(), (int)entries->size(), (int)entries->size()};
    return list;
}

class ViewerRouteTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        WaitForPlans(0);
        ForgetRoute(&route_);
    }

    // The window's side: takes the plans that arrive, as the window
    // procedure does, until `wanted` have come (nothing to wait for: until
    // the queue is empty). No window is needed: the plans are posted to the
    // thread.
    void WaitForPlans(int wanted)
    {
        Uint32 start = SDL_GetTicks();
        int taken = 0;
        while (taken < wanted || route_.planning != NULL || wanted == 0) {
            MSG msg;
            bool any = false;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                any = true;
                if (msg.message == kRoutePlannedMessage) {
                    TakeRoutePlan(&route_, msg.lParam);
                    taken++;
                }
            }
            if (wanted == 0 && !any && route_.planning == NULL) {
                return;
            }
            ASSERT_LT(SDL_GetTicks() - start, 20000u) << "no plan arrived";
            SDL_Delay(1);
        }
    }

    // Plans and waits for it to be shown.
    void Plan(const PackageList* list)
    {
        ASSERT_TRUE(StartRoutePlan(&route_, list, &pin_, NULL));
        WaitForPlans(1);
    }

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
        CarryRouteThroughReload(&route_, &diff, after, &pin_, NULL);
        FreePackageDiff(&diff);
        if (route_.planning != NULL) {
            WaitForPlans(1);
        }
    }

    RouteRecord route_ = {1, NULL, 0, 0, NULL, 0};  // through every height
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
    Plan(&list);
    EXPECT_EQ(Order(), (std::vector<int>{1, 4, 0, 3, 6}));

    // The pin at the other end turns it round.
    pin_ = PinRecord{1, 900.0f, 0.0f};
    Plan(&list);
    EXPECT_EQ(Order(), (std::vector<int>{6, 3, 0, 4, 1}));
}

TEST_F(ViewerRouteTest, WithoutAPinItIsTheShortestOpenPath)
{
    // On a line, the shortest open path runs from one end to the other.
    std::vector<PackageEntry> entries = {{20, 0, 1}, {0, 0, 1}, {30, 0, 1}, {10, 0, 1}};
    PackageList list = ListOf(&entries);
    Plan(&list);
    std::vector<int> order = Order();
    if (order.front() != 1) {
        std::reverse(order.begin(), order.end());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

// A plan asked for while another is made replaces it: only the newest is
// shown, whatever order the plans arrive in.
TEST_F(ViewerRouteTest, TheNewestPlanAskedForIsTheOneShown)
{
    std::vector<PackageEntry> entries;
    for (int i = 0; i < 400; i++) {
        entries.push_back(PackageEntry{(float)(i * 10), (float)((i * 37) % 100), 1.0f});
    }
    PackageList list = ListOf(&entries);
    pin_ = PinRecord{1, -100.0f, 0.0f};
    ASSERT_TRUE(StartRoutePlan(&route_, &list, &pin_, NULL));
    pin_ = PinRecord{1, 5000.0f, 0.0f};
    ASSERT_TRUE(StartRoutePlan(&route_, &list, &pin_, NULL));
    WaitForPlans(2);
    ASSERT_EQ(route_.count, 400);
    // From the far end: the last package along the line comes first.
    EXPECT_EQ(route_.order[0], 399);

    // Switched off meanwhile: the plan that arrives is passed over.
    ForgetRoute(&route_);
    ASSERT_TRUE(StartRoutePlan(&route_, &list, &pin_, NULL));
    route_.on = 0;
    DropRoutePlan(&route_);
    WaitForPlans(1);
    EXPECT_EQ(route_.order, nullptr);
    EXPECT_EQ(route_.count, 0);
}

TEST_F(ViewerRouteTest, NoPackagesIsAnEmptyRoute)
{
    PackageList list = {NULL, 0, 0};
    pin_ = PinRecord{1, 5.0f, 5.0f};
    Plan(&list);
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
