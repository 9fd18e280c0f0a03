// The viewer's route through the packages left: planned with the route
// planner from the pin (or, without one, as the shortest open path), and
// carried through the followed savegame's reloads without being planned
// anew while packages are only collected.
#ifndef HM_SHELL_VIEWER_ROUTE_H
#define HM_SHELL_VIEWER_ROUTE_H

#include "core/info_records.h"
#include "savegame/package_diff.h"

// Plans the route through `packages` anew: an open route from the pin when
// one is set, else the shortest open path. Packages with no place on the
// map (a coordinate that is not finite) are left out. Returns 0, with no
// route, when memory runs out.
int PlanViewerRoute(RouteRecord* route, const PackageList* packages, const PinRecord* pin);

// After a reload that `diff` describes (from the list the route was planned
// on to `packages`): when packages were only collected, they leave the route
// and the rest keep their order; when any appeared, it is planned anew.
void CarryRouteThroughReload(RouteRecord* route, const PackageDiff* diff,
                             const PackageList* packages, const PinRecord* pin);

// Releases the stored order.
void ForgetRoute(RouteRecord* route);

#endif
