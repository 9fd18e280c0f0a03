/*
 * Keeps the route record's order array. PlanViewerRoute replaces it with a fresh plan from the
 * package route planner. CarryRouteThroughReload either trims the old order through the reload's
 * index map or plans the route anew.
 */
#include "shell/viewer_route.h"

#include <stdlib.h>

#include "route/route.h"
#include "savegame/package_route.h"

void ForgetRoute(RouteRecord* route)
{
    free(route->order);
    route->order = NULL;
    route->count = 0;
}

int PlanViewerRoute(RouteRecord* route, const PackageList* packages, const PinRecord* pin)
{
    // The old order is released first, so any failure below leaves the record with no route.
    ForgetRoute(route);
    int total = packages->packageCount;
    // There is room for every package, and at least one int, so an empty list still gets a buffer
    // to hand the planner.
    int* order = (int*)malloc((size_t)(total > 0 ? total : 1) * sizeof(int));
    if (order == NULL) {
        return 0;
    }
    PackageRouteRequest request = {pin->set, pin->x, pin->y, 0};
    int count = 0;
    if (!PlanPackageRoute(packages, &request, order, &count)) {
        free(order);
        return 0;
    }
    route->order = order;
    route->count = count;
    return 1;
}

void CarryRouteThroughReload(RouteRecord* route, const PackageDiff* diff,
                             const PackageList* packages, const PinRecord* pin)
{
    // Packages that appeared are not in the old order, and with no order there is nothing to
    // carry, so either case plans anew.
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
