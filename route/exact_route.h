// The shortest route through a handful of points, by dynamic programming
// over subsets (Held and Karp): for each set of points and each point of it,
// the shortest path that visits the set and ends there. Its cost grows as
// 2^n n^2, so the planner uses it only where it is cheaper than the search.
#ifndef HM_ROUTE_EXACT_ROUTE_H
#define HM_ROUTE_EXACT_ROUTE_H

// The most points, the start counted, that the planner routes exactly.
const int kExactRouteNodes = 12;

// Writes the order of the points 0 .. count - 1 (at most kExactRouteNodes,
// one fewer with a start) to order. start: NULL or its x and y. A closed
// route without a start begins at point 0. Returns 0 when memory runs out.
int PlanExactRoute(const double* x, const double* y, int count, const double* start, int closed,
                   int* order);

#endif
