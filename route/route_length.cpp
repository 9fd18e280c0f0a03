/*
 * Sums a route's straight-line legs in the given visiting order: a leg from the start to the first
 * point when there is a start, the legs between neighbours, and a closing leg when the route is
 * closed.
 */
#include "route/route.h"

#include "route/route_graph.h"

double RouteDistance(RoutePoint a, RoutePoint b)
{
    return PointDistance(a.x, a.y, b.x, b.y);
}

double RouteLength(const RoutePoint* points, const int* order, int count, const RoutePoint* start,
                   int closed)
{
    if (count <= 0) {
        return 0.0;
    }
    double length = 0.0;
    if (start != NULL) {
        length += RouteDistance(*start, points[order[0]]);
    }
    for (int i = 1; i < count; i++) {
        length += RouteDistance(points[order[i - 1]], points[order[i]]);
    }
    if (closed) {
        // A closed route with a start ends back at the start, not at its first point.
        length +=
            RouteDistance(points[order[count - 1]], start != NULL ? *start : points[order[0]]);
    }
    return length;
}
