// The graph the search works on: the distinct package positions, and for
// some forms of route one or two extra nodes that turn the route into a
// closed tour, so that one tour search serves every form.
//
// - An open route without a start gets a free end: a node at distance 0 from
//   every other. Cutting the best tour at it gives the best open route.
// - An open route with a start gets the start as a node and a free end, and
//   the edge between those two is fixed: the tour runs start, points, free
//   end, back to the start, so the route leaves the start and ends anywhere.
// - A closed tour with a start gets the start as an ordinary node.
#ifndef HM_ROUTE_ROUTE_GRAPH_H
#define HM_ROUTE_ROUTE_GRAPH_H

#include <math.h>

struct RouteGraph {
    const double* x;  // per node; the free end's are not used
    const double* y;
    int nodeCount;
    int freeEnd;  // the node at distance 0 from all, or -1
    int fixedA;   // an edge no move may take out, or -1
    int fixedB;
};

inline double PointDistance(double ax, double ay, double bx, double by)
{
    double dx = ax - bx;
    double dy = ay - by;
    return sqrt(dx * dx + dy * dy);
}

inline double NodeDistance(const RouteGraph* graph, int a, int b)
{
    if (a == graph->freeEnd || b == graph->freeEnd) {
        return 0.0;
    }
    return PointDistance(graph->x[a], graph->y[a], graph->x[b], graph->y[b]);
}

inline int IsFixedEdge(const RouteGraph* graph, int a, int b)
{
    return (a == graph->fixedA && b == graph->fixedB) || (a == graph->fixedB && b == graph->fixedA);
}

#endif
