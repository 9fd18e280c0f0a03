// The viewer's route, planned off the window's thread: a large savegame's
// route takes seconds, and the window must keep answering meanwhile. The
// newest request is the one shown; one asked for while another is planned
// replaces it, and the older one's result is dropped when it arrives.
#ifndef HM_SHELL_ROUTE_PLANNING_H
#define HM_SHELL_ROUTE_PLANNING_H

#include "state/info_records.h"
#include "savegame/package_diff.h"
#include "platform/win32.h"

// Starts planning the route through `packages` (from the pin when it is
// set, else the shortest open path) on a thread of its own, which posts
// kRoutePlannedMessage to `window` when done. The route shown until then
// stays; call ForgetRoute first when it no longer fits the list. Packages
// with no place on the map (a coordinate that is not finite) are left out.
// Returns 0 when the work could not be started (no memory, no thread).
int StartRoutePlan(RouteRecord* route, const PackageList* packages, const PinRecord* pin,
                   HWND window);

// Takes the plan of a kRoutePlannedMessage: when it is the newest asked for
// and the route is on, it becomes the route shown. Frees the plan either way.
void TakeRoutePlan(RouteRecord* route, LPARAM plan);

// Drops any plan in flight: its result will be passed over.
void DropRoutePlan(RouteRecord* route);

// After a reload that `diff` describes (from the list the route was planned
// on to `packages`): when packages were only collected and no plan is in
// flight, they leave the route and the rest keep their order; otherwise it
// is planned anew.
void CarryRouteThroughReload(RouteRecord* route, const PackageDiff* diff,
                             const PackageList* packages, const PinRecord* pin, HWND window);

// Releases the stored order.
void ForgetRoute(RouteRecord* route);

#endif
