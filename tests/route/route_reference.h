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

// The planner's request for the case's points, start and form, with every
// other field at its default.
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

// Points at random angles on an ellipse, in angle order, at least a given
// angle apart, so that they stay in convex position as floats.
std::vector<RoutePoint> EllipsePoints(int count, uint64_t stream, double a, double b);

// Whether the points, in the order given, make a strictly convex polygon
// that winds once round: then that order is the shortest closed tour.
bool IsStrictlyConvexPolygon(const std::vector<RoutePoint>& points);

// The numbers behind the instances: a 64-bit generator whose output does
// not depend on the standard library.
struct TestRandom {
    uint64_t state;
};
uint64_t NextTestRandom(TestRandom* random);
double TestUniform(TestRandom* random);  // in [0, 1)

#endif
