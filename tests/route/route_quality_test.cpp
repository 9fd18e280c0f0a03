// How short the planner's routes are, on random instances of 50 to 150
// points (evenly spread and clustered) and of 1,000 points, in every form.
//
// The yardsticks, and what each proves:
// - best known: the shortest of the default route and three runs with four
//   times the budget and other variants. Not a proven optimum: it shows that
//   the default run does not stop short of what the same search finds with
//   far more time. The target is 0.5 %.
// - the Held-Karp (1-tree) lower bound: proven below the optimum, but itself
//   0 to 1.2 % below it on such points, so a gap to it over-states the
//   route's own by that much. The target at 1,000 points is 2 %; at 50 to
//   150 points the bound's own gap leaves only a looser check, 1.5 %.
// The known optima of grids, circles, convex curves and lines are in
// route_optimum_test.cpp.
#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "route/route.h"
#include "route/route_search.h"
#include "tests/route/route_reference.h"

namespace {

enum RouteForm { kOpen, kOpenFromStart, kClosed, kClosedFromStart };
const char* const kFormNames[] = {"Open", "OpenFromStart", "Closed", "ClosedFromStart"};

RouteCase MakeCase(int count, bool clustered, RouteForm form, uint64_t stream)
{
    RouteCase c;
    c.points = clustered ? ClusteredPoints(count, 3 + (int)(stream % 5), stream, 4096.0)
                         : RandomPoints(count, stream, 4096.0);
    c.hasStart = form == kOpenFromStart || form == kClosedFromStart;
    TestRandom random = {stream * 31};
    c.start = {(float)(TestUniform(&random) * 4096.0), (float)(TestUniform(&random) * 4096.0)};
    c.closed = form == kClosed || form == kClosedFromStart;
    return c;
}

struct QualityCase {
    int count;
    bool clustered;
    RouteForm form;
};

std::string CaseName(const QualityCase& q)
{
    return std::to_string(q.count) + (q.clustered ? "Clustered" : "Even") + kFormNames[q.form];
}

void PrintTo(const QualityCase& q, std::ostream* os)
{
    *os << CaseName(q);
}

class SmallQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(SmallQualityTest, WithinHalfAPercentOfTheBestKnownRoute)
{
    const QualityCase& q = GetParam();
    RouteCase c = MakeCase(q.count, q.clustered, q.form, 1000 + (uint64_t)q.count + q.form);
    std::vector<int> order;
    ASSERT_TRUE(PlanCase(c, &order));
    double length = CaseLength(c, order);
    int budget = 4 * DefaultKickBudget(q.count);
    double best = length;
    for (unsigned variant = 1; variant <= 3; variant++) {
        std::vector<int> longer;
        ASSERT_TRUE(PlanCase(c, &longer, budget, variant));
        best = std::min(best, CaseLength(c, longer));
    }
    double bound = OneTreeBound(c, best);
    double gapToBest = length / best - 1.0;
    double gapToBound = length / bound - 1.0;
    // A bound that meets the route (proving it optimal) can come out a
    // rounding above it.
    printf("%s: %.2f, best known %.2f (+%.3f %%), bound %.2f (+%.3f %%)\n", CaseName(q).c_str(),
           length, best, 100.0 * gapToBest, bound, 100.0 * std::max(0.0, gapToBound));
    EXPECT_LE(gapToBest, 0.005);
    EXPECT_LE(bound, best * (1.0 + 1e-9));
    // Proven: within 1.5 % of the optimum. The bound's own gap, up to about
    // 1 % here, makes most of what is measured.
    EXPECT_LE(gapToBound, 0.015);
}

std::vector<QualityCase> SmallCases()
{
    std::vector<QualityCase> cases;
    for (int count : {50, 100, 150}) {
        for (bool clustered : {false, true}) {
            for (RouteForm form : {kOpen, kOpenFromStart, kClosed, kClosedFromStart}) {
                cases.push_back({count, clustered, form});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Instances, SmallQualityTest, ::testing::ValuesIn(SmallCases()),
                         [](const ::testing::TestParamInfo<QualityCase>& info) {
                             return CaseName(info.param);
                         });

class LargeQualityTest : public ::testing::TestWithParam<RouteForm> {};

TEST_P(LargeQualityTest, WithinTwoPercentOfTheLowerBound)
{
    RouteCase c = MakeCase(1000, false, GetParam(), 4242);
    std::vector<int> order;
    ASSERT_TRUE(PlanCase(c, &order));
    double length = CaseLength(c, order);
    double bound = OneTreeBound(c, length);
    printf("1000%s: %.2f, bound %.2f (+%.3f %%)\n", kFormNames[GetParam()], length, bound,
           100.0 * (length / bound - 1.0));
    EXPECT_LE(length, 1.02 * bound);
}

INSTANTIATE_TEST_SUITE_P(Forms, LargeQualityTest, ::testing::Values(kOpenFromStart, kClosed),
                         [](const ::testing::TestParamInfo<RouteForm>& info) {
                             return kFormNames[info.param];
                         });

}  // namespace
