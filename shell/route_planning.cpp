// The viewer's route planned on a thread of its own. The job holds a copy of
// everything the planner needs, so the window's thread may change its
// package list, pin and route while the plan is made; the plan comes back
// in the package list's indices as they were when it was asked for, and a
// generation number tells whether they are still the ones shown.
#include "shell/route_planning.h"

#include <math.h>
#include <stdlib.h>

#include "route/route.h"
#include "shell/viewer_messages.h"

// One plan: made on the window's thread, run on its own, given back to the
// window's thread (or freed by the worker when the window is gone).
struct RoutePlanJob {
    RoutePoint* points;
    int* packageOf;  // route point -> package index
    int count;
    int hasStart;
    RoutePoint start;
    unsigned generation;
    HWND window;
    int* order;  // the plan, in route points
    int planned;
};

static void FreeRoutePlanJob(RoutePlanJob* job)
{
    free(job->points);
    free(job->packageOf);
    free(job->order);
    free(job);
}

void ForgetRoute(RouteRecord* route)
{
    free(route->order);
    route->order = NULL;
    route->count = 0;
}

// The packages with a place on the map, as the planner's points.
static RoutePlanJob* NewRoutePlanJob(const PackageList* packages, const PinRecord* pin)
{
    RoutePlanJob* job = (RoutePlanJob*)calloc(1, sizeof(RoutePlanJob));
    if (job == NULL) {
        return NULL;
    }
    int total = packages->packageCount;
    size_t room = (size_t)(total > 0 ? total : 1);
    job->points = (RoutePoint*)malloc(room * sizeof(RoutePoint));
    job->packageOf = (int*)malloc(room * sizeof(int));
    job->order = (int*)malloc(room * sizeof(int));
    if (job->points == NULL || job->packageOf == NULL || job->order == NULL) {
        FreeRoutePlanJob(job);
        return NULL;
    }
    for (int i = 0; i < total; i++) {
        const PackageEntry* p = &packages->entries[i];
        if (isfinite(p->x) && isfinite(p->y)) {
            job->points[job->count] = RoutePoint{p->x, p->y};
            job->packageOf[job->count] = i;
            job->count++;
        }
    }
    job->hasStart = pin->set;
    job->start = RoutePoint{pin->x, pin->y};
    return job;
}

static DWORD WINAPI RunRoutePlan(LPVOID argument)
{
    RoutePlanJob* job = (RoutePlanJob*)argument;
    RouteRequest request = {};
    request.points = job->points;
    request.count = job->count;
    request.hasStart = job->hasStart;
    request.start = job->start;
    request.closed = 0;
    job->planned = PlanRoute(&request, job->order) == kRoutePlanned;
    if (!PostMessageA(job->window, kRoutePlannedMessage, 0, (LPARAM)job)) {
        FreeRoutePlanJob(job);  // the window is gone: nobody will take it
    }
    return 0;
}

int StartRoutePlan(RouteRecord* route, const PackageList* packages, const PinRecord* pin,
                   HWND window)
{
    DropRoutePlan(route);
    RoutePlanJob* job = NewRoutePlanJob(packages, pin);
    if (job == NULL) {
        return 0;
    }
    job->generation = route->generation;
    job->window = window;
    HANDLE thread = CreateThread(NULL, 0, RunRoutePlan, job, 0, NULL);
    if (thread == NULL) {
        FreeRoutePlanJob(job);
        return 0;
    }
    // The job ends on its own and posts its end; the handle is not needed.
    CloseHandle(thread);
    route->planning = job;
    return 1;
}

void TakeRoutePlan(RouteRecord* route, LPARAM plan)
{
    RoutePlanJob* job = (RoutePlanJob*)plan;
    if (job == NULL) {
        return;
    }
    if (route->planning == job) {
        route->planning = NULL;
    }
    if (route->on && job->planned && job->generation == route->generation) {
        // The stored order names packages; the plan's own indices go.
        for (int i = 0; i < job->count; i++) {
            job->order[i] = job->packageOf[job->order[i]];
        }
        ForgetRoute(route);
        route->order = job->order;
        route->count = job->count;
        job->order = NULL;
    }
    FreeRoutePlanJob(job);
}

void DropRoutePlan(RouteRecord* route)
{
    route->generation++;
    route->planning = NULL;
}

void CarryRouteThroughReload(RouteRecord* route, const PackageDiff* diff,
                             const PackageList* packages, const PinRecord* pin, HWND window)
{
    if (diff->addedCount > 0 || route->order == NULL || route->planning != NULL) {
        // The shown order names packages of the old list.
        ForgetRoute(route);
        StartRoutePlan(route, packages, pin, window);
        return;
    }
    int* kept = (int*)malloc((size_t)(route->count > 0 ? route->count : 1) * sizeof(int));
    if (kept == NULL) {
        ForgetRoute(route);
        StartRoutePlan(route, packages, pin, window);
        return;
    }
    // The old order is in the old list's indices, which oldToNew maps; the
    // planner's KeepRouteOrder keeps the order of those that remain.
    int oldPackages = diff->collectedCount + packages->packageCount - diff->addedCount;
    route->count = KeepRouteOrder(route->order, route->count, diff->oldToNew, oldPackages, kept);
    free(route->order);
    route->order = kept;
}
