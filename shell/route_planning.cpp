// The viewer's route planned on a thread of its own. The job holds a copy of
// everything the planner needs, so the window's thread may change its
// package list, pin and route while the plan is made; the plan comes back
// in the package list's indices as they were when it was asked for, and a
// generation number tells whether they are still the ones shown.
#include "shell/route_planning.h"

#include <stdlib.h>

#include <atomic>
#include <new>
#include <string.h>

#include "route/route.h"
#include "guide/filtered_route.h"
#include "savegame/package_route.h"
#include "shell/viewer_messages.h"

// One plan: made on the window's thread, run on its own, given back to the
// window's thread (or freed by the worker when the window is gone). The
// packages are the job's own copy.
struct RoutePlanJob {
    PackageList packages;  // the list shown, as it was when the plan was asked for
    int heightFilter;      // the heights the route goes through
    PackageRouteRequest request;
    unsigned generation;
    HWND window;
    int* order;  // the plan, in package indices
    int count;
    int planned;
    // Raised when a newer plan is asked for: this one's work is wasted.
    std::atomic<int> cancel{0};
};

static void FreeRoutePlanJob(RoutePlanJob* job)
{
    free(job->packages.entries);
    free(job->order);
    delete job;
}

void ForgetRoute(RouteRecord* route)
{
    free(route->order);
    route->order = NULL;
    route->count = 0;
}

static RoutePlanJob* NewRoutePlanJob(const PackageList* packages, const PinRecord* pin,
                                     int heightFilter)
{
    RoutePlanJob* job = new (std::nothrow) RoutePlanJob();
    if (job == NULL) {
        return NULL;
    }
    size_t room = (size_t)(packages->packageCount > 0 ? packages->packageCount : 1);
    job->packages.entries = (PackageEntry*)malloc(room * sizeof(PackageEntry));
    job->order = (int*)malloc(room * sizeof(int));
    if (job->packages.entries == NULL || job->order == NULL) {
        FreeRoutePlanJob(job);
        return NULL;
    }
    if (packages->packageCount > 0) {
        memcpy(job->packages.entries, packages->entries,
               (size_t)packages->packageCount * sizeof(PackageEntry));
    }
    job->packages.packageCount = packages->packageCount;
    job->packages.capacity = (int)room;
    job->heightFilter = heightFilter;
    job->request = PackageRouteRequest{pin->set, pin->x, pin->y, 0, &job->cancel};
    return job;
}

static DWORD WINAPI RunRoutePlan(LPVOID argument)
{
    RoutePlanJob* job = (RoutePlanJob*)argument;
    job->planned = PlanFilteredRoute(&job->packages, job->heightFilter, &job->request,
                                     job->order, &job->count);
    if (!PostMessageA(job->window, kRoutePlannedMessage, 0, (LPARAM)job)) {
        FreeRoutePlanJob(job);  // the window is gone: nobody will take it
    }
    return 0;
}

int StartRoutePlan(RouteRecord* route, const PackageList* packages, const PinRecord* pin,
                   HWND window)
{
    DropRoutePlan(route);
    RoutePlanJob* job = NewRoutePlanJob(packages, pin, route->heightFilter);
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
        ForgetRoute(route);
        route->order = job->order;
        route->count = job->count;
        job->order = NULL;
    }
    FreeRoutePlanJob(job);
}

void DropRoutePlan(RouteRecord* route)
{
    // The plan in flight is still the window thread's to free (its message
    // comes back); it stops early and its message is then dropped.
    if (route->planning != NULL) {
        route->planning->cancel.store(1);
    }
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
