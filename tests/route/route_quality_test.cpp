// How short the planner's routes are on uniform and clustered layouts, in
// the forms the tool and the viewer ask for, against the best known routes
// (best_known_routes.cpp: the best of long runs of the planner with many
// times the budget and other variants). Up to 300 points a route must be
// within 0.1 % of the best known, beyond within 1 %. Exact optima are
// checked elsewhere: Held and Karp's up to 12 points in plan_route_test.cpp,
// optima known by construction (convex clusters among them) in
// route_optimum_test.cpp.
//
// Every route is decided by its budget alone (see kReferenceTimeLimit), so
// a length here is the same on any machine. The benchmark sweeps many more
// cases; these are a few of the ones that were hardest.
#include <stdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/route.h"
#include "tests/route/route_reference.h"

namespace {

struct QualityCase {
    RouteLayout layout;
    int count;
    int draw;
    RouteForm form;
};

std::string CaseName(const QualityCase& q)
{
    return std::string(kRouteLayoutNames[q.layout]) + std::to_string(q.count) + "Draw" +
           std::to_string(q.draw) + kRouteFormNames[q.form];
}

void PrintTo(const QualityCase& q, std::ostream* os)
{
    *os << CaseName(q);
}

double PlannedLength(const QualityCase& q, const RouteCase& c)
{
    std::vector<int> order;
    EXPECT_TRUE(PlanCase(c, &order)) << CaseName(q);
    return CaseLength(c, order);
}

class SmallQualityTest : public ::testing::TestWithParam<QualityCase> {};

// The reference is checked too: no shorter than the 1-tree lower bound,
// and not far above it.
TEST_P(SmallQualityTest, WithinATenthOfAPercentOfTheBestKnownRoute)
{
    const QualityCase& q = GetParam();
    RouteCase c = LayoutCase(q.layout, q.count, q.draw, q.form);
    double best = BestKnownLength(q.layout, q.count, q.draw, q.form);
    ASSERT_GT(best, 0.0) << "no best known route kept for " << CaseName(q);
    double length = PlannedLength(q, c);
    double bound = OneTreeBound(c, best);
    printf("%s: %.2f, best known %.2f (%+.3f %%), bound %.2f\n", CaseName(q).c_str(), length,
           best, 100.0 * (length / best - 1.0), bound);
    EXPECT_LE(length, 1.001 * best);
    EXPECT_LE(bound, best * (1.0 + 1e-9));
    EXPECT_GE(bound, 0.95 * best);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallQualityTest,
    ::testing::Values(QualityCase{kUniformLayout, 100, 1, kOpen},
                      QualityCase{kUniformLayout, 200, 2, kClosed},
                      QualityCase{kUniformLayout, 300, 3, kOpenFromStart},
                      QualityCase{kClusteredLayout, 100, 1, kOpenFromStart},
                      QualityCase{kClusteredLayout, 100, 4, kClosed},
                      QualityCase{kClusteredLayout, 200, 2, kOpen},
                      QualityCase{kClusteredLayout, 300, 1, kClosed},
                      QualityCase{kClusteredLayout, 300, 5, kOpenFromStart}),
    [](const ::testing::TestParamInfo<QualityCase>& info) { return CaseName(info.param); });

class LargeQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(LargeQualityTest, WithinOnePercentOfTheBestKnownRoute)
{
    const QualityCase& q = GetParam();
    RouteCase c = LayoutCase(q.layout, q.count, q.draw, q.form);
    double best = BestKnownLength(q.layout, q.count, q.draw, q.form);
    ASSERT_GT(best, 0.0) << "no best known route kept for " << CaseName(q);
    double length = PlannedLength(q, c);
    printf("%s: %.2f, best known %.2f (%+.3f %%)\n", CaseName(q).c_str(), length, best,
           100.0 * (length / best - 1.0));
    EXPECT_LE(length, 1.01 * best);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeQualityTest,
    ::testing::Values(QualityCase{kUniformLayout, 1000, 1, kClosed},
                      QualityCase{kClusteredLayout, 1000, 2, kOpenFromStart},
                      QualityCase{kClusteredLayout, 2000, 1, kOpen}),
    [](const ::testing::TestParamInfo<QualityCase>& info) { return CaseName(info.param); });

}  // namespace
