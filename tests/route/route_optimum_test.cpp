// Instances whose shortest routes are known by construction: a grid, a
// circle, a convex curve, a line, and clusters on a convex curve. The
// planner must find them (to rounding), in every form for which the optimum
// is known.
#include <math.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "route/route.h"
#include "tests/route/route_reference.h"

namespace {

const double kTolerance = 1e-9;

RouteCase Case(const std::vector<RoutePoint>& points, bool hasStart, RoutePoint start, bool closed)
{
    RouteCase c;
    c.points = points;
    c.hasStart = hasStart;
    c.start = start;
    c.closed = closed;
    return c;
}

double Planned(const RouteCase& c)
{
    std::vector<int> order;
    EXPECT_TRUE(PlanCase(c, &order));
    return CaseLength(c, order);
}

std::vector<RoutePoint> Shuffled(std::vector<RoutePoint> points, uint64_t stream)
{
    TestRandom random = {stream};
    for (int i = (int)points.size() - 1; i > 0; i--) {
        std::swap(points[i], points[NextTestRandom(&random) % (uint64_t)(i + 1)]);
    }
    return points;
}

// A side x side grid with an even side: every tour has side^2 edges of at
// least the spacing, and a boustrophedon cycle has only such edges.
class GridTest : public ::testing::TestWithParam<int> {};

TEST_P(GridTest, FindsTheGridsOptimumInEveryForm)
{
    int side = GetParam();
    const float s = 64.0f;
    std::vector<RoutePoint> grid;
    for (int i = 0; i < side; i++) {
        for (int j = 0; j < side; j++) {
            grid.push_back({i * s, j * s});
        }
    }
    grid = Shuffled(grid, (uint64_t)side);
    double count = (double)side * side;
    // Outside a corner, one spacing from it: the first leg is at least s,
    // and back (to the start) at least the diagonal s * sqrt(2) to the
    // corner's neighbour, between which a cycle of the grid minus the
    // corner's edge is a path.
    RoutePoint outside = {-s, 0.0f};
    double back = RouteDistance(outside, RoutePoint{0.0f, s});
    EXPECT_NEAR(Planned(Case(grid, false, {}, true)), count * s, kTolerance * count * s);
    EXPECT_NEAR(Planned(Case(grid, false, {}, false)), (count - 1) * s, kTolerance * count * s);
    EXPECT_NEAR(Planned(Case(grid, true, outside, false)), count * s, kTolerance * count * s);
    EXPECT_NEAR(Planned(Case(grid, true, outside, true)), count * s + back, kTolerance * count * s);
}

INSTANTIATE_TEST_SUITE_P(Sides, GridTest, ::testing::Values(8, 10, 12));

// Points evenly round a circle: the closed tour is the polygon, whose
// order a strictly convex polygon proves optimal. Open routes have count - 1
// edges of at least the shortest distance between two points; from the
// centre, each leg from or to it is at least the shortest radius.
class CircleTest : public ::testing::TestWithParam<int> {};

TEST_P(CircleTest, FindsThePolygon)
{
    int count = GetParam();
    const double radius = 1500.0;
    const RoutePoint centre = {200.0f, -100.0f};
    std::vector<RoutePoint> ring(count);
    for (int i = 0; i < count; i++) {
        double angle = 2.0 * M_PI * i / count;
        ring[i] = {(float)(centre.x + radius * cos(angle)),
                   (float)(centre.y + radius * sin(angle))};
    }
    ASSERT_TRUE(IsStrictlyConvexPolygon(ring));
    double perimeter = 0.0;
    double longestSide = 0.0;
    double shortestGap = INFINITY;
    double nearest = INFINITY;
    double bestFromCentre = INFINITY;  // an open route from the centre round the ring
    double bestRoundTrip = INFINITY;   // out to i, round the ring, back from i + 1
    for (int i = 0; i < count; i++) {
        double side = RouteDistance(ring[i], ring[(i + 1) % count]);
        perimeter += side;
        longestSide = std::max(longestSide, side);
        nearest = std::min(nearest, RouteDistance(centre, ring[i]));
        for (int j = i + 1; j < count; j++) {
            shortestGap = std::min(shortestGap, RouteDistance(ring[i], ring[j]));
        }
    }
    for (int i = 0; i < count; i++) {
        int next = (i + 1) % count;
        double side = RouteDistance(ring[i], ring[next]);
        double out = RouteDistance(centre, ring[i]);
        double in = RouteDistance(centre, ring[next]);
        bestFromCentre = std::min(bestFromCentre, std::min(out, in) + perimeter - side);
        bestRoundTrip = std::min(bestRoundTrip, out + in + perimeter - side);
    }
    std::vector<RoutePoint> points = Shuffled(ring, (uint64_t)count);
    double tolerance = kTolerance * perimeter;
    EXPECT_NEAR(Planned(Case(points, false, {}, true)), perimeter, tolerance);
    // Open routes: between the bound and the ring's best, which floats
    // rounding the points keep a millionth apart.
    double open = Planned(Case(points, false, {}, false));
    EXPECT_LE(open, perimeter - longestSide + tolerance);
    EXPECT_GE(open, (count - 1) * shortestGap - tolerance);
    double fromCentre = Planned(Case(points, true, centre, false));
    EXPECT_LE(fromCentre, bestFromCentre + tolerance);
    EXPECT_GE(fromCentre, nearest + (count - 1) * shortestGap - tolerance);
    double roundTrip = Planned(Case(points, true, centre, true));
    EXPECT_LE(roundTrip, bestRoundTrip + tolerance);
    EXPECT_GE(roundTrip, 2 * nearest + (count - 1) * shortestGap - tolerance);
}

INSTANTIATE_TEST_SUITE_P(Counts, CircleTest, ::testing::Values(50, 99, 150));

// Random points on an ellipse, in convex position as floats: the closed
// tour in angle order is the optimum.
class ConvexCurveTest : public ::testing::TestWithParam<int> {};

TEST_P(ConvexCurveTest, FindsTheConvexPolygon)
{
    int count = GetParam();
    std::vector<RoutePoint> curve = EllipsePoints(count, (uint64_t)count * 7, 2000.0, 700.0);
    ASSERT_TRUE(IsStrictlyConvexPolygon(curve));
    double perimeter = 0.0;
    for (int i = 0; i < count; i++) {
        perimeter += RouteDistance(curve[i], curve[(i + 1) % count]);
    }
    RouteCase c = Case(Shuffled(curve, 5), false, {}, true);
    EXPECT_NEAR(Planned(c), perimeter, kTolerance * perimeter);
}

INSTANTIATE_TEST_SUITE_P(Counts, ConvexCurveTest, ::testing::Values(50, 75, 100, 125, 150));

// Clusters of varied size on a convex curve, members on small circles (see
// ConvexCurveClusters): first the two facts the optimum rests on, checked on
// the very floats the planner gets, then the planner in every form. The
// nearest neighbours of a cluster's members are all in the cluster, so the
// edges between clusters are found only through the candidates that reach
// out of it.
class ConvexClustersTest : public ::testing::TestWithParam<int> {};

TEST_P(ConvexClustersTest, FindsTheOptimumInEveryForm)
{
    int count = GetParam();
    for (int draw = 1; draw <= 2; draw++) {
        ConvexClusters curve = ConvexClustersCase(count, draw);
        std::vector<RoutePoint> withStart = curve.points;
        withStart.insert(withStart.begin(), curve.start);
        ASSERT_TRUE(IsStrictlyConvexPolygon(curve.points)) << "draw " << draw;
        ASSERT_TRUE(IsStrictlyConvexPolygon(withStart)) << "draw " << draw;
        double open = PathLength(curve.points, false);
        double fromStart = PathLength(withStart, false);
        ASSERT_NEAR(SpanningTreeLength(curve.points), open, 1e-12 * open) << "draw " << draw;
        ASSERT_NEAR(SpanningTreeLength(withStart), fromStart, 1e-12 * fromStart)
            << "draw " << draw;
        for (RouteForm form : {kOpen, kOpenFromStart, kClosed, kClosedFromStart}) {
            double optimum = ConvexClustersOptimum(count, draw, form);
            EXPECT_NEAR(Planned(LayoutCase(kConvexClustersLayout, count, draw, form)), optimum,
                        kTolerance * optimum)
                << "draw " << draw << " " << kRouteFormNames[form];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ConvexClustersTest, ::testing::Values(100, 300));

// Points on a line: an open route walks from one end to the other; from a
// start on the line it goes to the nearer end first; a closed one goes
// there and back.
struct LineCase {
    const char* name;
    double dx;  // the line's direction
    double dy;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, WalksTheLine)
{
    const LineCase& line = GetParam();
    TestRandom random = {17};
    std::vector<RoutePoint> points;
    for (int i = 0; i < 120; i++) {
        // Whole numbers, so that points on the diagonal lie on it exactly.
        float t = (float)(int)(TestUniform(&random) * 4000.0) - 2000.0f;
        points.push_back({(float)(t * line.dx), (float)(t * line.dy)});
    }
    points.push_back(points[3]);  // a copy
    auto along = [&](const RoutePoint& p) {
        return line.dx != 0.0 ? p.x / line.dx : p.y / line.dy;
    };
    double low = INFINITY;
    double high = -INFINITY;
    for (const RoutePoint& p : points) {
        low = std::min(low, (double)along(p));
        high = std::max(high, (double)along(p));
    }
    double unit = sqrt(line.dx * line.dx + line.dy * line.dy);
    double span = (high - low) * unit;
    const float at = 700.0f;  // the start, on the line, nearer the high end
    RoutePoint start = {(float)(at * line.dx), (float)(at * line.dy)};
    double toNearEnd = std::min(at - low, high - at) * unit;
    double tolerance = kTolerance * span;
    EXPECT_NEAR(Planned(Case(points, false, {}, false)), span, tolerance);
    EXPECT_NEAR(Planned(Case(points, false, {}, true)), 2 * span, tolerance);
    EXPECT_NEAR(Planned(Case(points, true, start, false)), toNearEnd + span, tolerance);
    EXPECT_NEAR(Planned(Case(points, true, start, true)), 2 * span, tolerance);
    // From beyond an end the route starts at that end.
    RoutePoint beyond = {(float)((high + 300.0) * line.dx), (float)((high + 300.0) * line.dy)};
    EXPECT_NEAR(Planned(Case(points, true, beyond, false)), 300.0 * unit + span, tolerance);
    EXPECT_NEAR(Planned(Case(points, true, beyond, true)), 2 * (span + 300.0 * unit), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{"Horizontal", 1.0, 0.0},
                                           LineCase{"Vertical", 0.0, 1.0},
                                           LineCase{"Diagonal", 1.0, 1.0}),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return info.param.name;
                         });

}  // namespace
