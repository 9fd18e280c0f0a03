// PlanRoute on small sets against the exact optimum computed here, in every
// form; its promises about the order; its refusals.
#include <math.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "route/route.h"
#include "tests/route/route_reference.h"

namespace {

RouteCase MakeCase(const std::vector<RoutePoint>& points, RoutePoint start, RouteForm form)
{
    return FormCase(points, start, form);
}

// Takes the order by value so it can sort a copy. It holds only if the sorted entries are exactly
// 0..count-1: {2,0,1} with count 3 passes, {0,0,2} fails at index 1, and {0,1,2,3} with count 3
// passes the loop but fails the size check. Slots left at a fill value such as -7 or -1 sort first
// and fail at index 0.
bool IsPermutation(std::vector<int> order, int count)
{
    std::sort(order.begin(), order.end());
    for (int i = 0; i < count; i++) {
        if (i >= (int)order.size() || order[i] != i) {
            return false;
        }
    }
    return (int)order.size() == count;
}

// Fisher-Yates from the back: each slot i swaps with an index drawn from 0..i. The generator is
// seeded from the stream, so one stream always gives the same shuffle and the cases stay
// reproducible.
std::vector<RoutePoint> Shuffled(std::vector<RoutePoint> points, uint64_t stream)
{
    TestRandom random = {stream};
    for (int i = (int)points.size() - 1; i > 0; i--) {
        std::swap(points[i], points[NextTestRandom(&random) % (uint64_t)(i + 1)]);
    }
    return points;
}

// Appends a copy of points[i] for each listed index, so a repeated index adds several copies: {0,
// 3, 3} leaves three points at the place of point 3. The fixed shuffle then scatters the copies
// among the indices instead of leaving them at the end.
std::vector<RoutePoint> WithCopies(std::vector<RoutePoint> points, const std::vector<int>& copied)
{
    for (int i : copied) {
        points.push_back(points[i]);
    }
    return Shuffled(points, 99);
}

struct SmallSet {
    const char* name;
    std::vector<RoutePoint> points;
    RoutePoint start;
};

void PrintTo(const SmallSet& s, std::ostream* os)
{
    *os << s.name;
}

// Degenerate sets (none, one, all at one place, all on one line) sit beside random ones. Each
// set's start is used only by the forms that take a start.
std::vector<SmallSet> SmallSets()
{
    // The x values are listed out of order, so the input order is not the order along the line.
    std::vector<RoutePoint> collinear;
    for (float x : {40.0f, -7.5f, 3.0f, 100.0f, 12.25f, 0.0f, 66.0f, -30.0f}) {
        collinear.push_back({x, 5.0f});
    }
    std::vector<RoutePoint> diagonal;
    for (float t : {9.0f, 1.0f, 4.0f, -2.0f, 7.0f, 3.5f, 0.0f}) {
        diagonal.push_back({t, t});
    }
    return {
        {"Empty", {}, {1, 2}},
        {"OnePoint", {{5, 5}}, {-1, 2}},
        {"TwoPoints", {{0, 0}, {3, 4}}, {10, 10}},
        {"TwoAtOnePlace", {{1, 1}, {1, 1}}, {4, 5}},
        {"SixAtOnePlace", std::vector<RoutePoint>(6, RoutePoint{2, -3}), {0, 0}},
        {"ThreeCollinear", {{0, 0}, {10, 0}, {4, 0}}, {6, 0}},
        {"EightCollinear", collinear, {20, 5}},
        {"DiagonalLine", diagonal, {-5, 12}},
        {"Square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {5, 5}},
        {"SquareAndCentre", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, {20, 20}},
        {"CopiesAmongOthers", WithCopies(RandomPoints(6, 21, 100.0), {0, 3, 3}), {50, 50}},
        {"StartOnAPoint", {{0, 0}, {30, 40}, {60, 0}, {30, -40}, {90, 40}}, {30, 40}},
        {"Random7", RandomPoints(7, 1, 1000.0), {500, 500}},
        {"Random8", RandomPoints(8, 2, 1000.0), {-100, 300}},
        {"Random9", RandomPoints(9, 3, 1000.0), {1200, 0}},
        {"Random10", RandomPoints(10, 4, 1000.0), {500, 1}},
        {"Random11", RandomPoints(11, 5, 1000.0), {0, 0}},
        // From here on the planner searches instead of solving exactly (from a
        // start already at 11 points).
        {"Random12", RandomPoints(12, 6, 1000.0), {400, 600}},
        {"Random13", RandomPoints(13, 7, 1000.0), {999, 999}},
        {"Random14", RandomPoints(14, 8, 1000.0), {250, 750}},
        {"Random16", RandomPoints(16, 9, 1000.0), {-50, -50}},
        {"Clustered15", ClusteredPoints(15, 3, 10, 1000.0), {500, 500}},
        {"CopiesAmongSixteen", WithCopies(RandomPoints(13, 12, 1000.0), {1, 1, 5}), {10, 900}},
    };
}

// The shortest route, by trying every order while that is cheap.
double Optimum(const RouteCase& c)
{
    return c.points.size() <= 8 ? OptimumByPermutations(c) : OptimumByHeldKarp(c);
}

class SmallSetTest : public ::testing::TestWithParam<std::tuple<SmallSet, RouteForm>> {};

TEST_P(SmallSetTest, PlansAnOptimalRouteThroughEveryPointOnce)
{
    const SmallSet& set = std::get<0>(GetParam());
    RouteCase c = MakeCase(set.points, set.start, std::get<1>(GetParam()));
    std::vector<int> order;
    // PlanCase has to succeed and return a full order before the length is compared at all.
    ASSERT_TRUE(PlanCase(c, &order));
    ASSERT_TRUE(IsPermutation(order, (int)c.points.size()));
    double optimum = Optimum(c);
    // The tolerance is relative but never below 1e-9. An optimum of 3000 allows 3e-6, and the
    // zero-length sets such as Empty and SixAtOnePlace allow 1e-9.
    EXPECT_NEAR(CaseLength(c, order), optimum, 1e-9 * std::max(1.0, optimum));
}

INSTANTIATE_TEST_SUITE_P(Sets, SmallSetTest,
                         ::testing::Combine(::testing::ValuesIn(SmallSets()),
                                            ::testing::Values(kOpen, kOpenFromStart, kClosed,
                                                              kClosedFromStart)),
                         [](const ::testing::TestParamInfo<std::tuple<SmallSet, RouteForm>>& info) {
                             // The set's name and the form's name are joined with an underscore,
                             // so each of the four forms of a set runs and reports as its own
                             // test.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kRouteFormNames[std::get<1>(info.param)];
                         });

// The tests' two exact methods agree, so either can stand for the optimum.
TEST(ReferenceTest, PermutationsAndHeldKarpAgree)
{
    // Seven points keep every-order search affordable, so both exact methods run on all four forms
    // of six draws and must agree to 1e-9.
    for (uint64_t stream = 1; stream <= 6; stream++) {
        for (int form = kOpen; form <= kClosedFromStart; form++) {
            RouteCase c = MakeCase(RandomPoints(7, stream, 100.0), {50, -20}, (RouteForm)form);
            EXPECT_NEAR(OptimumByPermutations(c), OptimumByHeldKarp(c), 1e-9)
                << "stream " << stream << " form " << kRouteFormNames[form];
        }
    }
}

// A bound below every route, on the exact optimum of small cases.
TEST(ReferenceTest, OneTreeBoundIsNoMoreThanTheOptimum)
{
    for (uint64_t stream = 1; stream <= 4; stream++) {
        for (int form = kOpen; form <= kClosedFromStart; form++) {
            RouteCase c = MakeCase(RandomPoints(10, stream, 1000.0), {300, 900}, (RouteForm)form);
            double optimum = OptimumByHeldKarp(c);
            double bound = OneTreeBound(c, optimum);
            // The slack of 1e-9 of the optimum allows for rounding. The lower check fails a bound
            // that has fallen below 80% of the optimum, so a bound that collapses toward zero
            // cannot pass.
            EXPECT_LE(bound, optimum * (1.0 + 1e-9)) << "stream " << stream << " form " << form;
            EXPECT_GT(bound, 0.8 * optimum) << "stream " << stream << " form " << form;
        }
    }
}

// Large enough to be searched, with many packages at one spot.
std::vector<RoutePoint> ManyWithCopies()
{
    // 150 points, then a copy of every third one (50 copies), then 20 more copies of point 7.
    // Point 7 is not a multiple of three, so 21 points share its place, 220 points in all.
    std::vector<RoutePoint> points = RandomPoints(150, 31, 4096.0);
    for (int i = 0; i < 150; i += 3) {
        points.push_back(points[i]);
    }
    for (int i = 0; i < 20; i++) {
        points.push_back(points[7]);
    }
    return Shuffled(points, 32);
}

class FormTest : public ::testing::TestWithParam<RouteForm> {};

TEST_P(FormTest, VisitsEveryPointOnceAndCopiesTogetherLowestIndexFirst)
{
    RouteCase c = MakeCase(ManyWithCopies(), {100, 2000}, GetParam());
    std::vector<int> order;
    ASSERT_TRUE(PlanCase(c, &order));
    ASSERT_TRUE(IsPermutation(order, (int)c.points.size()));
    auto samePlace = [&](int a, int b) {
        // Exact equality is enough here, because copies are made by copying the point itself.
        return c.points[a].x == c.points[b].x && c.points[a].y == c.points[b].y;
    };
    // Each pass handles one run of points at one place. j walks past the run while checking that
    // indices rise, the loop after it checks that no point at that place turns up later, and i = j
    // - 1 together with the loop's i++ resumes at the first point after the run.
    for (size_t i = 0; i < order.size(); i++) {
        // A point's copies follow it straight away, in index order.
        size_t j = i + 1;
        while (j < order.size() && samePlace(order[i], order[j])) {
            EXPECT_LT(order[j - 1], order[j]);
            j++;
        }
        for (size_t k = j; k < order.size(); k++) {
            EXPECT_FALSE(samePlace(order[i], order[k])) << "copies of " << order[i] << " apart";
        }
        i = j - 1;
    }
}

TEST_P(FormTest, SameRequestSameOrder)
{
    RouteCase c = MakeCase(ManyWithCopies(), {-300, 50}, GetParam());
    std::vector<int> first;
    std::vector<int> second;
    ASSERT_TRUE(PlanCase(c, &first));
    ASSERT_TRUE(PlanCase(c, &second));
    // Two plans of one case must match entry for entry, not just in length.
    EXPECT_EQ(first, second);
}

TEST_P(FormTest, AnotherVariantPlansARouteAsGood)
{
    RouteCase c = MakeCase(RandomPoints(200, 41, 4096.0), {2000, 2000}, GetParam());
    std::vector<int> usual;
    std::vector<int> other;
    ASSERT_TRUE(PlanCase(c, &usual));
    // The same case runs again with the budget argument 0 and variant 12345. The other variant
    // need not give the same order, only a full one within 1% of the usual length.
    ASSERT_TRUE(PlanCase(c, &other, 0, 12345));
    ASSERT_TRUE(IsPermutation(other, 200));
    EXPECT_NEAR(CaseLength(c, other), CaseLength(c, usual), 0.01 * CaseLength(c, usual));
}

// The time limit ends the search, never the route: every point is still
// in it, once, and the result says the limit ended it.
TEST_P(FormTest, TinyTimeLimitStillGivesACompleteRoute)
{
    RouteCase c = MakeCase(RandomPoints(3000, 51, 4096.0), {0, 0}, GetParam());
    RouteRequest request = CaseRequest(c);
    request.timeLimitSeconds = 1e-9;
    // The order is filled with -1 first, so any slot the planner leaves unwritten fails
    // IsPermutation.
    std::vector<int> order(c.points.size(), -1);
    ASSERT_EQ(PlanRoute(&request, order.data()), kRouteTimeLimited);
    EXPECT_TRUE(IsPermutation(order, request.count));
}

INSTANTIATE_TEST_SUITE_P(Forms, FormTest,
                         ::testing::Values(kOpen, kOpenFromStart, kClosed, kClosedFromStart),
                         [](const ::testing::TestParamInfo<RouteForm>& info) {
                             return kRouteFormNames[info.param];
                         });

// The budget, not the clock, decides: on a count where the search runs
// for seconds, two plans of one request give one order.
TEST(PlanRouteTest, TheSameLargeRequestTwiceGivesTheSameOrder)
{
    // This case is large enough that the search runs for seconds. Both plans share one request, so
    // a result that depended on elapsed time would show up as two different orders.
    RouteCase c = LayoutCase(kClusteredLayout, 3000, 7, kOpen);
    RouteRequest request = CaseRequest(c);
    std::vector<int> first(c.points.size(), -1);
    std::vector<int> second(c.points.size(), -1);
    ASSERT_EQ(PlanRoute(&request, first.data()), kRoutePlanned);
    ASSERT_EQ(PlanRoute(&request, second.data()), kRoutePlanned);
    EXPECT_TRUE(IsPermutation(first, request.count));
    EXPECT_EQ(first, second);
}

// Plans on several threads at once, as the viewer's worker and the tool
// may: each gives the order a plan on its own gives.
TEST(PlanRouteTest, PlansOnSeveralThreadsAtOnceAsAlone)
{
    // Cases 0 and 2 are identical, so two threads plan the same request at the same time.
    std::vector<RouteCase> cases = {LayoutCase(kClusteredLayout, 300, 1, kOpenFromStart),
                                    LayoutCase(kUniformLayout, 300, 2, kClosed),
                                    LayoutCase(kClusteredLayout, 300, 1, kOpenFromStart)};
    std::vector<std::vector<int>> alone(cases.size());
    for (size_t i = 0; i < cases.size(); i++) {
        ASSERT_TRUE(PlanCase(cases[i], &alone[i]));
    }
    std::vector<std::vector<int>> together(cases.size());
    // The results start as kRouteNoMemory, so a thread that never stores a result shows as a
    // failure instead of a pass.
    std::vector<RouteResult> results(cases.size(), kRouteNoMemory);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < cases.size(); i++) {
        // Each output vector is sized before its thread starts and is never resized, so the
        // pointer a thread writes through stays valid until the join.
        together[i].assign(cases[i].points.size(), -1);
        // i is captured by value, so each thread keeps its own index. Each thread builds its own
        // RouteRequest and writes only its own slots.
        threads.emplace_back([&, i]() {
            RouteRequest request = CaseRequest(cases[i]);
            results[i] = PlanRoute(&request, together[i].data());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t i = 0; i < cases.size(); i++) {
        EXPECT_EQ(results[i], kRoutePlanned) << "case " << i;
        EXPECT_EQ(together[i], alone[i]) << "case " << i;
    }
}

TEST(PlanRouteTest, ARaisedCancelFlagPlansNothing)
{
    RouteCase c = LayoutCase(kUniformLayout, 300, 3, kOpen);
    RouteRequest request = CaseRequest(c);
    std::atomic<int> cancel(1);
    request.cancel = &cancel;
    std::vector<int> order(c.points.size(), -7);
    EXPECT_EQ(PlanRoute(&request, order.data()), kRouteCancelled);
    // The -7 fill shows that a cancelled plan writes nothing into the order.
    EXPECT_EQ(order, std::vector<int>(c.points.size(), -7));
    // A flag that stays down changes nothing.
    cancel.store(0);
    std::vector<int> planned;
    ASSERT_TRUE(PlanCase(c, &planned));
    // The same request object is reused with the flag down. It has to reproduce the order of a
    // plan made without a flag.
    ASSERT_EQ(PlanRoute(&request, order.data()), kRoutePlanned);
    EXPECT_EQ(order, planned);
}

// A plan of many seconds on a worker, cancelled once it is under way, as
// the viewer drops a plan when a newer one is asked for: it ends with
// kRouteCancelled and writes no order.
TEST(PlanRouteTest, CancellingAPlanUnderWayEndsIt)
{
    // 30000 clustered points make the plan long enough that the flag is normally raised while the
    // search runs.
    RouteCase c = LayoutCase(kClusteredLayout, 30000, 2, kOpen);
    RouteRequest request = CaseRequest(c);
    std::atomic<int> cancel(0);
    std::atomic<int> started(0);
    request.cancel = &cancel;
    std::vector<int> order(c.points.size(), -7);
    RouteResult result = kRoutePlanned;
    std::thread worker([&]() {
        started.store(1);
        result = PlanRoute(&request, order.data());
    });
    // The worker sets started just before calling PlanRoute, and the main thread spins until then.
    // If the flag is raised before PlanRoute checks it, the result is still kRouteCancelled, as
    // the raised-flag test above shows.
    while (started.load() == 0) {
        std::this_thread::yield();
    }
    cancel.store(1);
    // The join also makes result and order, written on the worker, visible here.
    worker.join();
    EXPECT_EQ(result, kRouteCancelled);
    EXPECT_EQ(order, std::vector<int>(c.points.size(), -7));
}

TEST(PlanRouteTest, ClosedRouteWithoutStartBeginsAtPointZero)
{
    // The counts lie on both sides of the size at which the planner switches from exact solving to
    // search, so both paths must start the closed route at point zero.
    for (int count : {3, 9, 40}) {
        RouteCase c = MakeCase(RandomPoints(count, 61, 500.0), {0, 0}, kClosed);
        std::vector<int> order;
        ASSERT_TRUE(PlanCase(c, &order));
        EXPECT_EQ(order[0], 0) << count << " points";
    }
}

TEST(PlanRouteTest, NothingToPlan)
{
    // A zeroed request has count 0 and no points, so there is nothing to visit and a NULL order is
    // accepted.
    RouteRequest request = {};
    EXPECT_EQ(PlanRoute(&request, NULL), kRoutePlanned);
    request.hasStart = 1;
    request.closed = 1;
    EXPECT_EQ(PlanRoute(&request, NULL), kRoutePlanned);
    // A start that is not a place is refused even with nothing to visit.
    request.start.x = NAN;
    EXPECT_EQ(PlanRoute(&request, NULL), kRouteInvalidInput);
}

struct BadRequest {
    const char* name;
    int count;
    bool noPoints;
    RoutePoint badPoint;  // put at index 1 unless finite
    RoutePoint start;
    int kickBudget;
};

void PrintTo(const BadRequest& b, std::ostream* os)
{
    *os << b.name;
}

class BadRequestTest : public ::testing::TestWithParam<BadRequest> {};

TEST_P(BadRequestTest, IsRefusedAndTheOrderLeftAlone)
{
    const BadRequest& b = GetParam();
    std::vector<RoutePoint> points = {{0, 0}, {1, 1}, {2, 0}};
    points[1] = b.badPoint;
    // Each case changes one field of an otherwise well-formed request: three finite points with a
    // finite start.
    RouteRequest request = {};
    request.points = b.noPoints ? NULL : points.data();
    request.count = b.count;
    request.hasStart = 1;
    request.start = b.start;
    request.kickBudget = b.kickBudget;
    std::vector<int> order(3, -7);
    // The refusal must come before anything is written: the -7 fill must survive.
    EXPECT_EQ(PlanRoute(&request, order.data()), kRouteInvalidInput);
    EXPECT_EQ(order, std::vector<int>(3, -7));
}

const float kNan = NAN;
const float kInf = INFINITY;

INSTANTIATE_TEST_SUITE_P(
    Requests, BadRequestTest,
    ::testing::Values(BadRequest{"NegativeCount", -1, false, {1, 1}, {0, 0}, 0},
                      BadRequest{"NoPoints", 3, true, {1, 1}, {0, 0}, 0},
                      BadRequest{"NanX", 3, false, {kNan, 1}, {0, 0}, 0},
                      BadRequest{"InfiniteY", 3, false, {1, -kInf}, {0, 0}, 0},
                      BadRequest{"NanStart", 3, false, {1, 1}, {0, kNan}, 0},
                      BadRequest{"NegativeBudget", 3, false, {1, 1}, {0, 0}, -5}),
    [](const ::testing::TestParamInfo<BadRequest>& info) { return info.param.name; });

}  // namespace
