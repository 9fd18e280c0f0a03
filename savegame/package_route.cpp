/*
 * Gathers the packages whose x and y are both finite into a dense point array for the route
 * planner. The array packageOf remembers which package each point came from, so the planner's
 * order can be mapped back to package indices. The three buffers share one Planning record, and
 * every exit, successful or not, frees them through ReleasePlanning. PackageRouteLength measures a
 * finished order leg by leg with the planner's RouteDistance, starting from the request's start
 * when it has one.
 */
#include "savegame/package_route.h"

#include <math.h>
#include <stdlib.h>

#include "route/route.h"

// Everything one planning acquires, released on one path.
struct Planning {
    RoutePoint* points;
    int* packageOf;  // route point -> package index
    int* order;
};

static void ReleasePlanning(Planning* planning)
{
    free(planning->points);
    free(planning->packageOf);
    free(planning->order);
}

int PlanPackageRoute(const PackageList* packages, const PackageRouteRequest* request, int* order,
                     int* count)
{
    *count = 0;
    int total = packages->packageCount;
    Planning planning = {NULL, NULL, NULL};
    // Each buffer is sized for at least one entry, so an empty list never asks malloc for zero
    // bytes, and a NULL can only mean memory ran out.
    size_t room = (size_t)(total > 0 ? total : 1);
    planning.points = (RoutePoint*)malloc(room * sizeof(RoutePoint));
    planning.packageOf = (int*)malloc(room * sizeof(int));
    planning.order = (int*)malloc(room * sizeof(int));
    int ok = planning.points != NULL && planning.packageOf != NULL && planning.order != NULL;
    int placed = 0;
    for (int i = 0; ok && i < total; i++) {
        const PackageEntry* p = &packages->entries[i];
        // Packages with a NaN or infinite x or y are skipped, so points and packageOf stay filled
        // only at 0 .. placed - 1.
        if (isfinite(p->x) && isfinite(p->y)) {
            planning.points[placed] = RoutePoint{p->x, p->y};
            planning.packageOf[placed] = i;
            placed++;
        }
    }
    if (ok) {
        RouteRequest route = {};
        route.points = planning.points;
        route.count = placed;
        route.hasStart = request->hasStart;
        route.start = RoutePoint{request->startX, request->startY};
        route.closed = request->closed;
        route.cancel = request->cancel;
        RouteResult result = PlanRoute(&route, planning.order);
        // ok takes the return value itself: any other planner result, such as a cancelled
        // planning, becomes 0, leaving *count at 0 and the caller's order unwritten.
        ok = result == kRoutePlanned       ? kPackageRoutePlanned
             : result == kRouteTimeLimited ? kPackageRouteTimeLimited
                                           : 0;
    }
    if (ok) {
        // The caller's order names packages; the planning's own indices go.
        for (int i = 0; i < placed; i++) {
            order[i] = planning.packageOf[planning.order[i]];
        }
        *count = placed;
    }
    ReleasePlanning(&planning);
    return ok;
}

double PackageRouteLength(const PackageList* packages, const int* order, int count,
                          const PackageRouteRequest* request)
{
    // order[0] is read only after this check, so an empty order never touches the entries.
    if (count <= 0) {
        return 0.0;
    }
    double length = 0.0;
    const PackageEntry* first = &packages->entries[order[0]];
    if (request->hasStart) {
        RoutePoint start = {request->startX, request->startY};
        RoutePoint at = {first->x, first->y};
        length += RouteDistance(start, at);
    }
    for (int i = 1; i < count; i++) {
        const PackageEntry* a = &packages->entries[order[i - 1]];
        const PackageEntry* b = &packages->entries[order[i]];
        RoutePoint from = {a->x, a->y};
        RoutePoint to = {b->x, b->y};
        length += RouteDistance(from, to);
    }
    return length;
}
