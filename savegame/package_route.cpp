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
    size_t room = (size_t)(total > 0 ? total : 1);
    planning.points = (RoutePoint*)malloc(room * sizeof(RoutePoint));
    planning.packageOf = (int*)malloc(room * sizeof(int));
    planning.order = (int*)malloc(room * sizeof(int));
    int ok = planning.points != NULL && planning.packageOf != NULL && planning.order != NULL;
    int placed = 0;
    for (int i = 0; ok && i < total; i++) {
        const PackageEntry* p = &packages->entries[i];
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
        ok = PlanRoute(&route, planning.order) == kRoutePlanned;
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
