// Yardsticks for the route planner, for its tests and its benchmark: exact
// optima of small routes, the Held-Karp lower bound for large ones, and the
// instances they are measured on.
#ifndef HM_TESTS_ROUTE_ROUTE_REFERENCE_H
#define HM_TESTS_ROUTE_ROUTE_REFERENCE_H

#include <stdint.h>

#include <vector>

#include "route/route.h"

// One form of route over some points: open or closed, with or without a
// start.
struct RouteCase {
    std::vector<RoutePoint> points;
    bool hasStart;
    RoutePoint start;
    bool closed;
};

// The four forms a route may take.
enum RouteForm { kOpen, kOpenFromStart, kClosed, kClosedFromStart };
extern const char* const kRouteFormNames[4];  // "Open", "OpenFromStart", ...

RouteCase FormCase(const std::vector<RoutePoint>& points, RoutePoint start, RouteForm form);

// The time limit of the requests the tests and the benchmark make: far
// beyond any budget, so that the budget alone decides every route they
// measure however busy the machine (the planner's own limit is tested on
// its own).
const double kReferenceTimeLimit = 1000.0;

// The planner's request for the case's points, start and form, with the
// time limit above and every other field at its default.
RouteRequest CaseRequest(const RouteCase& c);

// Plans the case with the planner's defaults (or the given budget and variant)
// into *order; false when the planner fails.
bool PlanCase(const RouteCase& c, std::vector<int>* order, int kickBudget = 0,
              unsigned variant = 0);

// The length of an order for the case, by the planner's own measure.
double CaseLength(const RouteCase& c, const std::vector<int>& order);

// The shortest route by trying every order: up to 9 points.
double OptimumByPermutations(const RouteCase& c);

// The shortest route by dynamic programming over subsets (an implementation
// of the tests' own): up to 16 points.
double OptimumByHeldKarp(const RouteCase& c);

// The Held-Karp lower bound: the best 1-tree bound over node weights found
// by subgradient optimisation, on the case turned into a tour problem (a
// free end at distance 0 for an open route; with a start, the start and the
// free end joined). upperBound, a known route's length, sizes the steps.
double OneTreeBound(const RouteCase& c, double upperBound);

// Uniform points in a square of side `side`.
std::vector<RoutePoint> RandomPoints(int count, uint64_t stream, double side);

// Points around a few random centres, each cluster a small part of the square.
std::vector<RoutePoint> ClusteredPoints(int count, int clusters, uint64_t stream, double side);

// Towns: 10 to 20 clusters at random centres in the square, each a round
// Gaussian cloud; clusters differ in how many points they hold (up to eight
// times as many) and in spread (from 0.4 % to 5 % of the side).
std::vector<RoutePoint> GaussianClusters(int count, uint64_t stream, double side);

// Clusters on a convex curve, whose optimum is known by construction. The
// curve is a convex polygon (its corners on an ellipse) with rounded
// corners, and each cluster lies on the arc of a small circle that rounds
// one corner; the straight sides between the arcs hold no point. The points
// come in the curve's order, turning left, and the side from the last point
// back to the first is the longest; the start lies on the first point's arc,
// before it.
//
// Every point, the start too, lies on the boundary of a convex region and
// no three on a line (the boundary's straight parts hold none, and the
// start is off the side), so they are in convex position: the closed tour in
// the curve's order is the shortest (any other crosses itself, and taking a
// crossing out shortens it). An open route is a spanning tree, so no open
// route is shorter than a minimum spanning tree; the path along the curve
// from the first point (or from the start) to the last is one when the
// tree's length equals the path's. The tests check both facts on the floats
// themselves (IsStrictlyConvexPolygon, SpanningTreeLength). Up to about
// 1,000 points; beyond that the arcs would overlap.
struct ConvexClusters {
    std::vector<RoutePoint> points;
    RoutePoint start;
};
ConvexClusters ConvexCurveClusters(int count, uint64_t stream);

// The length of a minimum spanning tree of the points, in double: a lower
// bound on every open route through them.
double SpanningTreeLength(const std::vector<RoutePoint>& points);

// The length of the points in the order given, as a path, and back to the
// first when closed.
double PathLength(const std::vector<RoutePoint>& points, bool closed);

// Points at random angles on an ellipse, in angle order, at least a given
// angle apart, so that they stay in convex position as floats.
std::vector<RoutePoint> EllipsePoints(int count, uint64_t stream, double a, double b);

// Whether the points, in the order given, make a strictly convex polygon
// that winds once round: then that order is the shortest closed tour.
bool IsStrictlyConvexPolygon(const std::vector<RoutePoint>& points);

// The layouts the planner is measured on, and one instance of each: the
// same layout, count, draw (which of its random instances: 1, 2, ...) and
// form always give the same case. The points lie in a square of side 4096
// (convex clusters: within the map's square);
// a start, when the form has one, is a random place in the square (convex
// clusters: their own start).
enum RouteLayout { kUniformLayout, kClusteredLayout, kConvexClustersLayout };
extern const char* const kRouteLayoutNames[3];  // "Uniform", "Clustered", "ConvexClusters"
RouteCase LayoutCase(RouteLayout layout, int count, int draw, RouteForm form);

// The cases the benchmark measures and whose best known routes are kept:
// uniform and clustered layouts of 100, 200 and 300 points (five draws
// each) and of 1,000 and 2,000 (three draws), each open, open from a start
// and closed.
struct ReferenceCase {
    RouteLayout layout;
    int count;
    int draw;
    RouteForm form;
};
std::vector<ReferenceCase> ReferenceCases();

// The optimum of a convex-clusters case, known by construction (see
// ConvexCurveClusters), and the construction itself, in the curve's order.
double ConvexClustersOptimum(int count, int draw, RouteForm form);
ConvexClusters ConvexClustersCase(int count, int draw);

// The shortest route known for a case: the best of long runs of the
// planner (several variants, many times the default budget), kept in
// best_known_routes.cpp; 0 when none is kept.
double BestKnownLength(RouteLayout layout, int count, int draw, RouteForm form);

// The numbers behind the instances: a 64-bit generator whose output does
// not depend on the standard library.
struct TestRandom {
    uint64_t state;
};
uint64_t NextTestRandom(TestRandom* random);
double TestUniform(TestRandom* random);  // in [0, 1)

#endif
