// The route through a savegame's packages: the packages that have a place
// on the map (a finite x and y) go to the route planner, and its order
// comes back as indices into the package list. The viewer's route, the
// tool's route command and the served page's route all plan through it, so
// the same packages and the same start give the same order everywhere.
#ifndef HM_SAVEGAME_PACKAGE_ROUTE_H
#define HM_SAVEGAME_PACKAGE_ROUTE_H

#include <atomic>

#include "savegame/package_list.h"

// Where the route begins and whether it comes back: with a start (the
// player's position) the route begins there, without one at the package
// that makes it shortest; closed routes return to where they began.
struct PackageRouteRequest {
    int hasStart;
    float startX;
    float startY;
    int closed;
    // Raised (set to 1) by another thread, it ends the planning early with
    // no route; NULL when nobody will.
    const std::atomic<int>* cancel;
};

// What PlanPackageRoute returns besides 0: the route, and whether the
// planner's time limit ended its search before its budget did (the route
// is complete, but another run may give another one).
const int kPackageRoutePlanned = 1;
const int kPackageRouteTimeLimited = 2;

// Fills order[0 .. *count - 1] with the indices of the packages that have a
// place on the map, in visiting order; `order` has room for every package
// of the list. Returns kPackageRoutePlanned or kPackageRouteTimeLimited, or
// 0 with *count 0 and `order` untouched when memory runs out or the start
// is not a finite point.
int PlanPackageRoute(const PackageList* packages, const PackageRouteRequest* request, int* order,
                     int* count);

// The length of walking the packages order[0 .. count - 1] in turn, from
// the request's start first when it has one (the route is taken as open):
// the distance the planner measures, leg by leg.
double PackageRouteLength(const PackageList* packages, const int* order, int count,
                          const PackageRouteRequest* request);

#endif
