#include "shell/viewer_route.h"

#include <math.h>
#include <stdlib.h>

#include "route/route.h"

void ForgetRoute(RouteRecord* route)
{
    free(route->order);
    route->order = NULL;
    route->count = 0;
}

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

int PlanViewerRoute(RouteRecord* route, const PackageList* packages, const PinRecord* pin)
{
    ForgetRoute(route);
    int total = packages->packageCount;
    Planning planning = {NULL, NULL, NULL};
    size_t room = (size_t)(total > 0 ? total : 1);
    planning.points = (RoutePoint*)malloc(room * sizeof(RoutePoint));
    planning.packageOf = (int*)malloc(room * sizeof(int));
    planning.order = (int*)malloc(room * sizeof(int));
    int ok = planning.points != NULL && planning.packageOf != NULL && planning.order != NULL;
    int count = 0;
    for (int i = 0; ok && i < total; i++) {
        const PackageEntry* p = &packages->entries[i];
        if (isfinite(p->x) && isfinite(p->y)) {
            planning.points[count] = RoutePoint{p->x, p->y};
            planning.packageOf[count] = i;
            count++;
        }
    }
    if (ok) {
        RouteRequest request = {};
        request.points = planning.points;
        request.count = count;
        request.hasStart = pin->set;
        request.start = RoutePoint{pin->x, pin->y};
        request.closed = 0;
        ok = PlanRoute(&request, planning.order) == kRoutePlanned;
    }
    if (ok) {
        // The stored order names packages; the planning's own indices go.
        for (int i = 0; i < count; i++) {
            planning.order[i] = planning.packageOf[planning.order[i]];
        }
        route->order = planning.order;
        route->count = count;
        planning.order = NULL;
    }
    ReleasePlanning(&planning);
    return ok;
}

void CarryRouteThroughReload(RouteRecord* route, const PackageDiff* diff,
                             const PackageList* packages, const PinRecord* pin)
{
    if (diff->addedCount > 0 || route->order == NULL) {
        PlanViewerRoute(route, packages, pin);
        return;
    }
    int* kept = (int*)malloc((size_t)(route->count > 0 ? route->count : 1) * sizeof(int));
    if (kept == NULL) {
        PlanViewerRoute(route, packages, pin);
        return;
    }
    // The old order is in the old list's indices, which oldToNew maps; the
    // planner's KeepRouteOrder keeps the order of those that remain.
    int oldPackages = diff->collectedCount + packages->packageCount - diff->addedCount;
    route->count = KeepRouteOrder(route->order, route->count, diff->oldToNew, oldPackages, kept);
    free(route->order);
    route->order = kept;
}
