// The route planner: positions in, a visiting order out. It knows nothing of
// savegames, the viewer or the screen; the tool and the viewer pass it the
// packages' x and y (height plays no part) and show the order it returns.
//
// Distances are straight lines in the plane, computed in double. The planner
// is deterministic: the same request gives the same order on any machine, as
// long as the work budget ends the search before the time limit does (see
// RouteRequest); when the limit ends it first, the result says so. It keeps
// no state between calls, so any thread may plan, and several at once.
#ifndef HM_ROUTE_ROUTE_H
#define HM_ROUTE_ROUTE_H

#include <atomic>

struct RoutePoint {
    float x;
    float y;
};

enum RouteResult {
    kRoutePlanned = 0,
    kRouteNoMemory,
    kRouteInvalidInput,  // a negative count, no points for a count, a point or start not finite
    kRouteCancelled,     // the request's cancel flag was raised; the order is left as it was
    // The order is complete, but the time limit ended the search before the
    // budget did, so another run (or another machine) may give another one.
    kRouteTimeLimited,
};

// The time limit a request of 0 gets, in processor time of the thread that
// plans: a machine busy with other work plans as far as an idle one. The
// default budget is scaled so that it needs at most a few seconds of
// processor time however many points there are (see route_search.cpp), so
// the limit only ends a search on a processor several times slower: the
// budget, not the clock, decides the order.
const double kRouteDefaultTimeLimit = 10.0;

struct RouteRequest {
    const RoutePoint* points;  // `count` finite points; may be NULL when count is 0
    int count;
    // With a start (the player's position, not a point of the list) the
    // route begins there; without one an open route may begin at any point.
    int hasStart;
    RoutePoint start;
    // 0: an open route that ends at its last point; 1: a closed tour that
    // returns to where it began (the start, or its first point).
    int closed;
    // Stops further improvement when the planning thread has used this much
    // processor time; 0 or less for kRouteDefaultTimeLimit. The route
    // returned is always complete.
    double timeLimitSeconds;
    // How many perturbations the search tries at most; 0 for the default,
    // which depends on the count. Larger budgets give shorter routes, more
    // slowly; the search stops sooner when its trials agree on a route.
    int kickBudget;
    // Chooses the stream of the search's own random numbers; 0 for the
    // default. Another variant gives a route as good, perhaps another one.
    unsigned variant;
    // NULL, or a flag another thread raises (to any value but 0) when the
    // route is no longer wanted: the planner looks at it as often as at the
    // clock and then returns kRouteCancelled soon.
    const std::atomic<int>* cancel;
};

// Fills order[0 .. count - 1] with every index of request->points exactly
// once, in visiting order, and returns kRoutePlanned, or kRouteTimeLimited
// when the time limit cut the search short (the order is as complete). A
// closed tour without a start begins at point 0. Points at one position are
// visited one after the other, lowest index first. On failure and on
// cancelling, `order` is left as it was.
RouteResult PlanRoute(const RouteRequest* request, int* order);

// The straight-line distance between two points, in double.
double RouteDistance(RoutePoint a, RoutePoint b);

// The length of visiting points[order[0]], ..., points[order[count - 1]]:
// from *start first when start is not NULL, and back to where the route
// began (the start, or the first point) when closed.
double RouteLength(const RoutePoint* points, const int* order, int count, const RoutePoint* start,
                   int closed);

// Keeps a stored route while its points vanish: oldToNew[i] is the new index
// of old point i (of oldPoints), or -1 when it is gone. Writes the new
// indices of the remaining points of oldOrder (orderCount entries; a route
// may leave points out), in their old order, to newOrder (room for
// orderCount) and returns how many there are. Entries of oldOrder outside
// 0 .. oldPoints - 1 are skipped.
int KeepRouteOrder(const int* oldOrder, int orderCount, const int* oldToNew, int oldPoints,
                   int* newOrder);

#endif
